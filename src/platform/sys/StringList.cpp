/*
 * Holds an ordered list of strings with bounds-checked access, case-insensitive locale-aware
 * lookup and sort, and conversion to and from CRLF-separated text.
 */
#include "platform/sys/StringList.h"

#include "platform/sys/Exceptions.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

// Both sides are case-folded first, so "Abc" and "aBC" compare as 0.
int AnsiCompareText(const AnsiString &a, const AnsiString &b) {
  return QString::localeAwareCompare(ToQString(a).toCaseFolded(), ToQString(b).toCaseFolded());
}

int TStringList::Add(const AnsiString &item) {
  items_.push_back(item);
  return Count() - 1;
}

void TStringList::Clear() { items_.clear(); }

void TStringList::CheckIndex(int index) const {
  // A negative or past-the-end index raises, e.g. 3 on a list of 3 items.
  if (index < 0 || index >= Count()) {
    throw EStringListError("Índice da lista fora dos limites ("_a + IntToStr(index) + ")");
  }
}

const AnsiString &TStringList::operator[](int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)];
}

AnsiString &TStringList::operator[](int index) {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)];
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const AnsiString &item) const {
  // The first match wins, so with duplicates the earliest index comes back.
  for (int i = 0; i < Count(); ++i)
    if (AnsiCompareText(items_[static_cast<std::size_t>(i)], item) == 0) return i;
  return -1;
}

void TStringList::Sort() {
  if (items_.size() < 2) return;
  // The collator's sort keys order as AnsiCompareText compares, at a fraction of the cost: each item
  // is converted and folded once, not at every comparison.
  QCollator collator;
  std::vector<QCollatorSortKey> keys;
  keys.reserve(items_.size());
  for (const AnsiString &item : items_) keys.push_back(collator.sortKey(ToQString(item).toCaseFolded()));
  // Sorts positions, not strings; stable_sort keeps equal items, such as duplicates, in their
  // former order.
  std::vector<std::size_t> order(items_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
  std::vector<AnsiString> sorted;
  sorted.reserve(items_.size());
  // Moved-from entries are never read again, since items_ is replaced whole.
  for (std::size_t index : order) sorted.push_back(std::move(items_[index]));
  items_ = std::move(sorted);
}

AnsiString TStringList::Text() const {
  AnsiString out;
  // Every item, the last included, ends with CRLF; an empty list gives an empty string.
  for (const AnsiString &item : items_) out += item + "\r\n";
  return out;
}

void TStringList::SetText(const AnsiString &text) {
  items_.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == AnsiString::npos) {
      items_.push_back(text.substr(start));
      break;
    }
    items_.push_back(text.substr(start, end - start));
    // A CRLF pair is one break, a lone CR or LF one each: "a\r\n\nb" gives "a", "", "b", and a
    // trailing break adds no empty item.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
}
