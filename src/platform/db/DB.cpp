/*
 * Holds a query's result in memory and lets controls browse and edit it. A subclass's InternalOpen
 * supplies a TResult, and Open binds fields to its columns: persistent fields by name, or one
 * default field per position. The dataset keeps a cursor (recNo_), a state and an edit buffer
 * (edit_, with changed_ flags per column); fields read through CurrentValue and write through
 * SetCurrentValue. Post hands the buffer to InternalPost before storing it, and generation_ rises
 * whenever the set of rows changes. Every change is announced dataset to data sources to data
 * links through DataEvent.
 */
#include "platform/db/DB.h"

#include "platform/sys/DateTime.h"
#include "platform/vcl/Events.h"

#include <QDateTime>
#include <algorithm>
#include <cstdlib>

namespace {

// FormatFloat of a whole number with a format of zeros only; any other format shows the number as is.
AnsiString ZeroFormatted(long long number, const AnsiString &format) {
  // An empty format passes this test and pads nothing. For example, 42 with "0000" gives "0042",
  // and -7 with "000" gives "-007".
  if (format.find_first_not_of('0') != AnsiString::npos) return IntToStr(number);
  AnsiString digits = IntToStr(std::llabs(number));
  if (digits.size() < format.size()) digits.insert(0, format.size() - digits.size(), '0');
  return (number < 0 ? "-" : "") + digits;
}

}  // namespace

// ---------------------------------------------------------------- field

TField::TField(TComponent *AOwner, TFieldType type) : TComponent(AOwner), type_(type) {}

// Leaving the dataset's lists here means the dataset never keeps a pointer to a destroyed field.
TField::~TField() { SetDataSet(nullptr); }

// Joining a dataset is refused while it is open. The column stays -1 until the next Open binds the
// field by name.
void TField::SetDataSet(TDataSet *dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) {
    std::erase(dataSet_->persistent_, this);
    std::erase(dataSet_->fields_, this);
  }
  dataSet_ = dataSet;
  column_ = -1;
  if (dataSet_) {
    if (dataSet_->state_ != dsInactive) throw EDatabaseError(dataSet_->Name + ": Cannot perform this operation on an open dataset");
    dataSet_->persistent_.push_back(this);
    dataSet_->fields_.push_back(this);
  }
}

// A field without a dataset reads a shared static null, so the returned reference stays valid.
const QVariant &TField::Value() const {
  static const QVariant null;
  return dataSet_ ? dataSet_->CurrentValue(column_) : null;
}

bool TField::IsNull() const { return Value().isNull(); }

// Dates and times use the user's format. A date-time adds its time only when it is not midnight,
// and a bare time is set on the day TDateTime counts as zero, so only the time part shows.
AnsiString TField::AsString() const {
  const QVariant &value = Value();
  if (value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::QDate:
      return DateToStr(ToDateTime(value.toDate().startOfDay()));
    case QMetaType::QDateTime: {
      const QDateTime when = value.toDateTime();
      AnsiString text = DateToStr(ToDateTime(when));
      if (when.time() != QTime(0, 0)) text.append(1, ' ').append(TimeToStr(ToDateTime(when)));
      return text;
    }
    case QMetaType::QTime:
      return TimeToStr(ToDateTime(QDateTime(QDate(1899, 12, 30), value.toTime())));
    case QMetaType::QByteArray:
      return value.toByteArray().toStdString();
    default:
      return FromQString(value.toString());
  }
}

// A null value reads as 0; a value that does not convert raises with the field's text.
double TField::AsFloat() const {
  const QVariant &value = Value();
  if (value.isNull()) return 0;
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) throw EConvertError("'" + AsString() + "' não é um valor numérico válido"_a);
  return number;
}

// The integer is parsed from the text, so a value such as "2.5" raises from StrToInt.
int TField::AsInteger() const { return IsNull() ? 0 : StrToInt(AsString()); }

// Empty text stores null for every type. An integer field stores the parsed number, and a string
// field with Size 10 refuses an 11-character text. Every other text is stored as a QString.
void TField::SetAsString(const AnsiString &text) {
  if (!dataSet_) throw EDatabaseError(FieldName + ": Field has no dataset");
  QVariant value;
  if (!text.empty()) {
    if (type_ == ftInteger) {
      try {
        value = StrToInt(text);
      } catch (const EConvertError &) {
        throw EDatabaseError("'" + text + "' não é um valor inteiro válido para o campo '"_a + DisplayName() + "'");
      }
    } else {
      if (type_ == ftString && Size > 0 && Length(text) > Size)
        throw EDatabaseError("Texto longo demais para o campo '" + DisplayName() + "': no máximo "_a + IntToStr(Size) +
                             " caracteres");
      value = ToQString(text);
    }
  }
  // This raises unless the dataset is in edit or insert state.
  dataSet_->SetCurrentValue(column_, std::move(value));
}

void TField::Clear() { SetAsString({}); }

// An OnGetText handler decides the text alone. Without one, only a non-null integer field with a
// DisplayFormat is padded, and only for display.
AnsiString TField::GetText(bool displayText) const {
  if (OnGetText) {
    AnsiString text;
    CallEvent(OnGetText, const_cast<TField *>(this), text, displayText);
    return text;
  }
  if (displayText && type_ == ftInteger && !DisplayFormat.empty() && !IsNull())
    return ZeroFormatted(Value().toLongLong(), DisplayFormat);
  return AsString();
}

// ---------------------------------------------------------------- dataset

TDataSet::TDataSet(TComponent *AOwner) : TComponent(AOwner) {}

// The pointers are cleared directly rather than through SetDataSet, which would erase from fields_
// while it is being walked. The sources are told after losing the dataset, from a copy of the
// list.
TDataSet::~TDataSet() {
  for (TField *field : fields_) {
    field->dataSet_ = nullptr;
    field->column_ = -1;
  }
  fields_.clear();
  for (TDataSource *source : std::vector<TDataSource *>(sources_)) {
    source->dataSet_ = nullptr;
    source->DataEvent(deDataSetChange);
  }
}

void TDataSet::CheckActive() const {
  if (state_ == dsInactive) throw EDatabaseError(Name + ": Não é possível executar esta operação em um conjunto de dados fechado"_a);
}

void TDataSet::CheckCanModify() const {
  if (CanModify()) return;
  const AnsiString reason = ReadOnlyReason();
  throw EDatabaseError(Name + ": Não é possível modificar um conjunto de dados somente leitura"_a +
                       (reason.empty() ? AnsiString() : ": " + reason));
}

// InternalOpen and BindFields run before any state changes, so a failing query or a missing field
// leaves the dataset closed. The rows move only after BindFields has read the columns.
void TDataSet::Open() {
  if (Active()) return;
  TResult result = InternalOpen();
  BindFields(result);
  columns_ = std::move(result.columns);
  rows_ = std::move(result.rows);
  state_ = dsBrowse;
  recNo_ = 0;
  bof_ = true;
  eof_ = rows_.empty();
  ++generation_;
  DataEvent(deDataSetChange);
  CallEvent(AfterOpen, this);
}

// Without persistent fields, each column gets a default field owned by defaultFields_. Otherwise
// each persistent field takes the first column whose name matches without case, and a field with
// no match raises.
void TDataSet::BindFields(const TResult &result) {
  const std::vector<AnsiString> &columns = result.columns;
  const auto find = [&columns](const AnsiString &name) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (SameText(columns[i], name)) return static_cast<int>(i);
    return -1;
  };
  defaultFields_.clear();
  fields_ = persistent_;
  if (persistent_.empty()) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const AnsiString &name = columns[i];
      auto field = std::make_unique<TField>(nullptr, ftUnknown);
      field->FieldName = name;
      // The sizes, readOnly and numeric vectors may be shorter than the columns, so each is
      // checked against i.
      if (i < result.sizes.size()) field->Size = result.sizes[i];  // the grid's width of the column
      field->ReadOnly = i < result.readOnly.size() && result.readOnly[i];
      if (i < result.numeric.size() && result.numeric[i]) field->Alignment = taRightJustify;
      field->dataSet_ = this;
      field->column_ = static_cast<int>(i);  // by position: two columns never share a field
      fields_.push_back(field.get());
      defaultFields_.push_back(std::move(field));
    }
    return;
  }
  for (TField *field : persistent_) {
    field->column_ = find(field->FieldName);
    if (field->column_ < 0) throw EDatabaseError(Name + ": Field '" + field->FieldName + "' not found");
  }
}

void TDataSet::Close() {
  // The dataset is already closed and holds nothing, so the events are not sent again.
  if (state_ == dsInactive && rows_.empty() && defaultFields_.empty()) return;
  state_ = dsInactive;
  rows_.clear();
  columns_.clear();
  edit_.clear();
  modified_ = false;
  recNo_ = 0;
  bof_ = eof_ = true;
  fields_ = persistent_;  // a persistent field belongs to the dataset also while it is closed
  defaultFields_.clear();
  // Persistent fields stay in fields_, but none of them points at a column until the next bind.
  for (TField *field : persistent_) field->column_ = -1;
  ++generation_;
  DataEvent(deDataSetChange);
}

// A closed dataset counts as empty.
bool TDataSet::IsEmpty() { return !Active() || rows_.empty(); }

TField *TDataSet::FindField(const AnsiString &name) const {
  for (TField *field : fields_)
    if (SameText(field->FieldName, name)) return field;
  return nullptr;
}

// The field is found whether the dataset is open or not; a missing name raises.
TField *TDataSet::FieldByName(const AnsiString &name) {
  Active();
  if (TField *field = FindField(name)) return field;
  throw EDatabaseError(Name + ": Field '" + name + "' not found");
}

// A viewRow_ of 0 or more is read instead of the cursor. The edit buffer shows only on the
// cursor's row while editing or inserting, and a missing row reads as null.
const QVariant &TDataSet::CurrentValue(int column) const {
  static const QVariant null;
  const int row = viewRow_ >= 0 ? viewRow_ : recNo_;
  if (column < 0 || row >= static_cast<int>(rows_.size())) return null;
  if ((state_ == dsEdit || state_ == dsInsert) && row == recNo_) return edit_[static_cast<std::size_t>(column)];
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TDataSet::SetCurrentValue(int column, QVariant value) {
  if (state_ != dsEdit && state_ != dsInsert)
    throw EDatabaseError(Name + ": O conjunto de dados não está em modo de edição ou inserção"_a);
  const auto index = static_cast<std::size_t>(column);
  edit_[index] = std::move(value);
  // changed_ tells InternalPost which columns were written.
  changed_[index] = true;
  modified_ = true;
  DataEvent(deRecordChange);
}

// ---------------------------------------------------------------- moving

void TDataSet::MoveTo(int index, bool bof, bool eof) {
  // For example, with 5 rows, index 7 becomes 4. With no rows, the cursor is 0 and both bof and
  // eof hold.
  recNo_ = std::clamp(index, 0, std::max(RecordCount() - 1, 0));
  bof_ = bof || rows_.empty();
  eof_ = eof || rows_.empty();
  DataEvent(deDataSetScroll);
}

void TDataSet::First() {
  CheckBrowseMode();
  MoveTo(0, true, false);
}

void TDataSet::Last() {
  CheckBrowseMode();
  MoveTo(RecordCount() - 1, false, true);
}

void TDataSet::Next() {
  CheckBrowseMode();
  // From the last of 5 rows, index 5 clamps back to 4 and eof is set.
  MoveTo(recNo_ + 1, false, recNo_ + 1 >= RecordCount());
}

void TDataSet::Prior() {
  CheckBrowseMode();
  // Prior from the first row stays there and sets bof.
  MoveTo(recNo_ - 1, recNo_ == 0, false);
}

// The record number is 1-based. CheckBrowseMode may post or cancel the pending record, and a
// cancelled insertion bumps generation_. For example, an empty insertion at index 2 among 6 rows
// is dropped, leaving 5, so record 5 (target 4) shifts to 3. Any other change of generation_
// abandons the move.
void TDataSet::SetRecNo(int recNo) {
  CheckActive();
  const std::size_t count = rows_.size();
  const int inserted = state_ == dsInsert ? recNo_ : -1;
  const unsigned generation = generation_;
  CheckBrowseMode();
  int target = recNo - 1;
  if (generation_ != generation) {
    // The target was counted among the old records: only a dropped empty insertion keeps it findable.
    if (generation_ != generation + 1 || inserted < 0 || rows_.size() + 1 != count) return;
    if (target > inserted) --target;
  }
  MoveTo(target, false, false);
}

// ---------------------------------------------------------------- editing

void TDataSet::Edit() {
  if (state_ == dsEdit || state_ == dsInsert) return;
  CheckActive();
  // An empty dataset has no row to edit, so editing becomes inserting.
  if (rows_.empty()) {
    Insert();
    return;
  }
  CheckCanModify();
  // The buffer starts as a copy of the stored row.
  edit_ = rows_[static_cast<std::size_t>(recNo_)];
  changed_.assign(edit_.size(), false);
  modified_ = false;
  state_ = dsEdit;
  DataEvent(deUpdateState);
}

void TDataSet::Insert() { BeginInsert(false); }

void TDataSet::Append() { BeginInsert(true); }

// A pending record is posted or cancelled first. A blank row is placed in rows_ at the cursor, or
// at the end when appending, so the cursor shows it.
void TDataSet::BeginInsert(bool append) {
  CheckActive();
  CheckCanModify();
  CheckBrowseMode();
  recNo_ = append ? RecordCount() : std::min(recNo_, RecordCount());
  rows_.insert(rows_.begin() + recNo_, TRecordValues(columns_.size()));
  edit_.assign(columns_.size(), QVariant());
  changed_.assign(columns_.size(), false);
  state_ = dsInsert;
  bof_ = eof_ = false;
  ++generation_;
  DataEvent(deDataSetChange);
  try {
    CallEvent(OnNewRecord, this);
  } catch (...) {
    // If OnNewRecord fails, the blank row is removed again.
    Cancel();
    throw;
  }
  // Values set by OnNewRecord do not count as changes, so leaving the record untouched cancels it.
  // Their changed_ flags stay set, though, so they are posted if the user changes anything else.
  modified_ = false;
}

// deUpdateRecord lets linked controls write pending text into their fields before a post or a
// move.
void TDataSet::UpdateRecord() {
  if (state_ == dsEdit || state_ == dsInsert) DataEvent(deUpdateRecord);
}

// Required fields are checked after BeforePost. InternalPost gets the stored row, the buffer
// (which it may adjust) and the flags. The buffer is stored only when InternalPost returns, so a
// failure keeps the edit state.
void TDataSet::Post() {
  CheckActive();
  UpdateRecord();
  if (state_ != dsEdit && state_ != dsInsert) return;
  CallEvent(BeforePost, this);
  for (TField *field : fields_)
    if (field->Required && field->IsNull()) throw EDatabaseError("Campo '" + field->DisplayName() + "' deve ter um valor");
  const auto index = static_cast<std::size_t>(recNo_);
  InternalPost(state_ == dsInsert, rows_[index], edit_, changed_);
  rows_[index] = edit_;
  state_ = dsBrowse;
  modified_ = false;
  DataEvent(deDataSetChange);
  CallEvent(AfterPost, this);
}

void TDataSet::Cancel() {
  // The buffer is left as it is: CurrentValue ignores it outside edit and insert states.
  if (state_ == dsEdit) {
    state_ = dsBrowse;
  } else if (state_ == dsInsert) {
    // A cancelled insertion removes its placeholder row, and the cursor is clamped back into
    // range.
    rows_.erase(rows_.begin() + recNo_);
    state_ = dsBrowse;
    recNo_ = std::clamp(recNo_, 0, std::max(RecordCount() - 1, 0));
    eof_ = rows_.empty();
    ++generation_;
  } else {
    return;
  }
  modified_ = false;
  DataEvent(deDataSetChange);
}

// A pending record is posted only when modified; otherwise it is cancelled.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  UpdateRecord();
  if (state_ != dsEdit && state_ != dsInsert) return;
  if (modified_) {
    Post();
  } else {
    Cancel();
  }
}

void TDataSet::Delete() {
  CheckActive();
  // Deleting a record still being inserted only drops it.
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (rows_.empty()) throw EDatabaseError(Name + ": Não é possível executar esta operação em um conjunto de dados vazio"_a);
  CheckCanModify();
  // The handlers and the delete read the stored record, not changes typed over it.
  if (state_ == dsEdit) Cancel();
  CallEvent(BeforeDelete, this);
  try {
    InternalDelete(rows_[static_cast<std::size_t>(recNo_)]);
  } catch (EDatabaseError &error) {
    // OnDeleteError may turn the failure into Abort; otherwise the original error is raised again.
    // The row leaves rows_ only after InternalDelete succeeds.
    TDataAction action = daFail;
    CallEvent(OnDeleteError, this, error, action);
    if (action == daAbort) Abort();
    throw;
  }
  rows_.erase(rows_.begin() + recNo_);
  recNo_ = std::clamp(recNo_, 0, std::max(RecordCount() - 1, 0));
  eof_ = rows_.empty();
  ++generation_;
  DataEvent(deDataSetChange);
  CallEvent(AfterDelete, this);
}

// The query is run again and the cursor follows the same record where LocateAfterRefresh finds it.
// The base version finds none, so the cursor keeps its index, clamped to the new count.
void TDataSet::Refresh() {
  CheckBrowseMode();
  TResult result = InternalOpen();
  const TRecordValues current = rows_.empty() ? TRecordValues() : rows_[static_cast<std::size_t>(recNo_)];
  const int found = current.empty() ? -1 : LocateAfterRefresh(current, result.rows);
  if (result.columns != columns_) BindFields(result);  // the same columns keep their fields
  columns_ = std::move(result.columns);
  rows_ = std::move(result.rows);
  recNo_ = std::clamp(found >= 0 ? found : recNo_, 0, std::max(RecordCount() - 1, 0));
  bof_ = eof_ = rows_.empty();
  ++generation_;
  DataEvent(deDataSetChange);
}

// The base versions only check that changes are allowed, so changes posted without an override
// live in memory only.
void TDataSet::InternalPost(bool, const TRecordValues &, TRecordValues &, const std::vector<bool> &) {
  CheckCanModify();
}

void TDataSet::InternalDelete(const TRecordValues &) { CheckCanModify(); }

int TDataSet::LocateAfterRefresh(const TRecordValues &, const std::vector<TRecordValues> &) const { return -1; }

// A copy of the list is walked, so a handler that changes sources_ does not disturb the loop.
void TDataSet::DataEvent(TDataEvent event) {
  for (TDataSource *source : std::vector<TDataSource *>(sources_)) source->DataEvent(event);
}

// ---------------------------------------------------------------- data source and link

TDataSource::~TDataSource() {
  SetDataSet(nullptr);
  // Each link is unhooked through SetDataSource, which also tells it of the change.
  for (TDataLink *link : std::vector<TDataLink *>(links_)) link->SetDataSource(nullptr);
}

// The links are told even when the dataset becomes null.
void TDataSource::SetDataSet(TDataSet *dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) std::erase(dataSet_->sources_, this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->sources_.push_back(this);
  DataEvent(deDataSetChange);
}

void TDataSource::DataEvent(TDataEvent event) {
  for (TDataLink *link : std::vector<TDataLink *>(links_)) CallEvent(link->onEvent_, event);
}

TDataLink::~TDataLink() {
  if (source_) std::erase(source_->links_, this);
}

// The link is sent deDataSetChange on every change of source, so it can redraw.
void TDataLink::SetDataSource(TDataSource *source) {
  if (source == source_) return;
  if (source_) std::erase(source_->links_, this);
  source_ = source;
  if (source_) source_->links_.push_back(this);
  CallEvent(onEvent_, deDataSetChange);
}

TDataSet *TDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

// Active means a dataset is reachable through the source and is not inactive.
bool TDataLink::Active() const { return DataSet() && DataSet()->State() != dsInactive; }
