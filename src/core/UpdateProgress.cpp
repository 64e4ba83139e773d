/*
 * Keeps a progress record for each data-update file, one tab-separated line per record, in a map
 * keyed by the path in upper case. Every public method first calls Load, which reads the state
 * file once on first use. Lines are written only in the v3 form but read back from v3, v2 and two
 * earlier forms. Resume and Begin return references into the map that callers change in place, and
 * Save writes the whole map back. FollowAside, and the pruning in Resume, keep each set-aside
 * record tied to the file that stands under its aside name.
 */
#include "core/UpdateProgress.h"

#include "core/AsideName.h"
#include "platform/files/Drive.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NewFile.h"
#include "platform/files/TextFile.h"
#include "platform/sys/Exceptions.h"

#include <QRandomGenerator>
#include <cerrno>
#include <charconv>

namespace {

// Accepts only text that is a whole number from its first byte to its last. For example, "12x"
// stops at 'x', so result.ptr falls short of end and the parse fails. Empty text is refused before
// the result is read.
template <typename Number>
bool ParseNumber(const AnsiString &text, Number &number) {
  const char *end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, number);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Where the record's file stands set aside, its name cut as it was when set aside.
AnsiString AsidePath(const TUpdateProgress &record) {
  // rfind gives npos when the path has no backslash, and npos + 1 wraps to 0, so the whole path is
  // then treated as the name. For "C:\ORVALIX\REMESSA\A.SQL", folder is 19 and the name is
  // "A.SQL".
  const std::size_t folder = record.Path.rfind('\\') + 1;
  return record.Path.substr(0, folder) + AsideName(record.Path.substr(folder), record.Aside);
}

AnsiString NewToken() {
  // Writes 64 random bits in hex, left-padded with zeros to 16 characters so every token has the
  // same width; 0xabc becomes "0000000000000abc".
  return FromQString(QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0'));
}

AnsiString FormatPrefix(const TFilePrefix &prefix) {
  // Writes three fields in the order ParsePrefix reads them: bytes, digest, line.
  return IntToStr(static_cast<long long>(prefix.Bytes)) + "\t" + prefix.Digest + "\t" + IntToStr(prefix.Line);
}

// fields must point at three consecutive fields. The digest is taken as it stands; only the byte
// count and the line must parse as numbers.
bool ParsePrefix(const AnsiString *fields, TFilePrefix &prefix) {
  prefix.Digest = fields[1];
  return ParseNumber(fields[0], prefix.Bytes) && ParseNumber(fields[2], prefix.Line);
}

// The first count tab-separated fields of line into fields, the rest after them into rest.
bool SplitFields(const AnsiString &line, std::size_t count, std::vector<AnsiString> &fields, AnsiString &rest) {
  fields.clear();
  std::size_t start = 0;
  while (fields.size() < count) {
    const std::size_t tab = line.find('\t', start);
    if (tab == AnsiString::npos) return false;
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  rest = line.substr(start);
  return true;
}
// f[0] is the version tag. Fields 1 to 13 are done, failures, phase, token, the handled prefix (5
// to 7), the pending prefix (8 to 10), session, server start and aside. A v3 line adds the
// returning file's three numbers (14 to 16). The path follows last.
bool ParsePresentForm(const AnsiString &line, TUpdateProgress &read) {
  std::vector<AnsiString> f;
  AnsiString path;
  int phase = 0;
  const bool returning = line.starts_with("v3\t");
  if (!SplitFields(line, returning ? 17 : 14, f, path) || !ParseNumber(f[1], read.Done) ||
      !ParseNumber(f[2], read.Failures) || !ParseNumber(f[3], phase) || !ParsePrefix(&f[5], read.Handled) ||
      !ParsePrefix(&f[8], read.Pending) || !ParseNumber(f[11], read.Session) || !ParseNumber(f[12], read.ServerStart) ||
      phase < 0 || phase > 2)
    return false;
  // A v2 line skips this step, so Returning stays all zero, which the record reads as no returning
  // file.
  if (returning && (!ParseNumber(f[14], read.Returning.Device) || !ParseNumber(f[15], read.Returning.Inode) ||
                    !ParseNumber(f[16], read.Returning.Born)))
    return false;
  // Age keeps its default of -1, so Resume recognises the file by samePrefix and not by size and
  // time.
  read.Phase = static_cast<TStatementPhase>(phase);
  read.Token = f[4];
  read.Aside = f[13];
  read.Path = path;
  return true;
}

// Done, failures, size, age, then the path, or a phase, a token and the path.
bool ParseEarlierForm(const AnsiString &line, TUpdateProgress &read) {
  std::vector<AnsiString> f;
  AnsiString rest;
  if (!SplitFields(line, 4, f, rest) || !ParseNumber(f[0], read.Done) || !ParseNumber(f[1], read.Failures) ||
      !ParseNumber(f[2], read.Size) || !ParseNumber(f[3], read.Age))
    return false;
  std::vector<AnsiString> more;
  AnsiString path;
  int phase = 0;
  // These two fields count as phase and token only when the first is a phase from 0 to 2;
  // otherwise the whole rest is the path.
  if (SplitFields(rest, 2, more, path) && ParseNumber(more[0], phase) && phase >= 0 && phase <= 2) {
    read.Phase = static_cast<TStatementPhase>(phase);
    read.Token = more[1];
    rest = path;
  }
  read.Path = rest;
  return true;
}

}  // namespace

// Always writes the v3 form, with the path last so that SplitFields can leave its tabs intact.
AnsiString FormatUpdateProgress(const TUpdateProgress &p) {
  return "v3\t" + IntToStr(p.Done) + "\t" + IntToStr(p.Failures) + "\t" + IntToStr(static_cast<int>(p.Phase)) + "\t" +
         p.Token + "\t" + FormatPrefix(p.Handled) + "\t" + FormatPrefix(p.Pending) + "\t" + IntToStr(p.Session) + "\t" +
         IntToStr(p.ServerStart) + "\t" + p.Aside + "\t" + IntToStr(p.Returning.Device) + "\t" +
         IntToStr(p.Returning.Inode) + "\t" + IntToStr(p.Returning.Born) + "\t" + p.Path;
}

// Parses into a local record, so progress is left untouched when the line is refused.
bool ParseUpdateProgress(const AnsiString &line, TUpdateProgress &progress) {
  TUpdateProgress read;
  const bool present = line.starts_with("v2\t") || line.starts_with("v3\t");
  if (!(present ? ParsePresentForm(line, read) : ParseEarlierForm(line, read))) return false;
  if (read.Done < 0 || read.Failures < 0 || read.Path.empty()) return false;
  // A statement that is sent or prepared needs its token; without one the record is dropped.
  if (read.Phase != TStatementPhase::Idle && read.Token.empty()) return false;
  progress = read;
  return true;
}

void TUpdateProgressFile::Load() {
  // The file is read only once. Later changes live in records_ until Save writes them.
  if (loaded_) return;
  records_.clear();
  if (FileExists(statePath_)) {
    TextFile state;
    AssignFile(state, statePath_);
    Reset(state);
    AnsiString line;
    while (!Eof(state)) {
      Readln(state, line);
      TUpdateProgress progress;
      // Lines that do not parse are skipped. When two lines name the same path in any case, the
      // later line wins.
      if (ParseUpdateProgress(line, progress)) records_[UpperCase(progress.Path)] = progress;
    }
    CloseFile(state);
  }
  loaded_ = true;
}

TUpdateProgress &TUpdateProgressFile::Resume(const AnsiString &path, const TFileIdentity &identity,
                                             const std::function<bool(const TUpdateProgress &)> &samePrefix) {
  Load();
  const auto asideStands = [](const TUpdateProgress &record) {
    return !record.Aside.empty() && FileExists(AsidePath(record));
  };
  // Records of files gone go here, where no one holds a record, not at a save: a record in doubt stays
  // until the server has told what became of its statement.
  std::erase_if(records_, [&](const auto &record) {
    // Only idle records go: a record whose file and set-aside file are both gone, while its
    // statement is in doubt, stays.
    return record.second.Phase == TStatementPhase::Idle && !FileExists(record.second.Path) && !asideStands(record.second);
  });
  const auto found = records_.find(UpperCase(path));
  // With no record for the path, a fresh one is begun.
  if (found == records_.end()) return Begin(path);
  TUpdateProgress &progress = found->second;
  // The set-aside file sent again while it stands, or the returning file itself, or a file in progress.
  const bool serves = asideStands(progress) ||
                      (progress.Returning == TFileIdentity{} ? progress.Aside.empty() : progress.Returning == identity);
  // A record of the earlier form must match the file's size and time exactly; a present-form
  // record leaves the decision to samePrefix.
  const bool same = serves && (progress.Age >= 0 ? progress.Size == FileSize(path) && progress.Age == FileAge(path)
                                       : samePrefix(progress));
  // A file that is not the recorded one replaces the record, whatever its phase, with a fresh
  // start and a new token.
  if (!same) return Begin(path);
  // The path takes the caller's case. The record then serves this file in place, so the aside and
  // returning marks are cleared.
  progress.Path = path;
  progress.Aside.clear();
  progress.Returning = {};
  // Records of the earliest form may carry no token, so one is made here.
  if (progress.Token.empty()) progress.Token = NewToken();
  return progress;
}

TUpdateProgress &TUpdateProgressFile::Begin(const AnsiString &path) {
  Load();
  // Replaces any record under the same name in any case, including one whose statement is in
  // doubt.
  TUpdateProgress &progress = records_[UpperCase(path)];
  progress = TUpdateProgress{};
  progress.Path = path;
  progress.Token = NewToken();
  return progress;
}

std::vector<TUpdateProgress *> TUpdateProgressFile::InDoubt() {
  Load();
  std::vector<TUpdateProgress *> found;
  // The pointers point into records_, and std::map keeps each one valid until its record is erased
  // by Forget or by Resume's pruning.
  for (auto &record : records_)
    if (record.second.Phase != TStatementPhase::Idle) found.push_back(&record.second);
  return found;
}

TUpdateProgress *TUpdateProgressFile::Find(const AnsiString &path) {
  Load();
  const auto found = records_.find(UpperCase(path));
  return found == records_.end() ? nullptr : &found->second;
}

void TUpdateProgressFile::Forget(const AnsiString &path) {
  Load();
  records_.erase(UpperCase(path));
}

bool TUpdateProgressFile::FollowAside() {
  Load();
  bool changed = false;
  for (auto &record : records_) {
    TUpdateProgress &progress = record.second;
    if (progress.Aside.empty()) continue;
    const TFileIdentity aside = FileIdentity(AsidePath(progress));
    // Skipped when the aside file is not there (all-zero identity) or is still the file already
    // noted.
    if (aside == TFileIdentity{} || aside == progress.Returning) continue;
    progress.Returning = aside;
    changed = true;
  }
  return changed;
}

void TUpdateProgressFile::Save(bool durable) {
  Load();
  AnsiString text;
  // Records are written in the map's order, which is by upper-case path, and each line ends with
  // CRLF.
  for (const auto &record : records_) text += FormatUpdateProgress(record.second) + "\r\n";
  // Written aside and moved over the old state at once, so that a stop in between leaves one of the two.
  const int error = WriteWholeFile(HostPath(statePath_), text, TFileAccess::Private, durable);
  // Access errors are raised with code 5; every other failure of the write is raised with code
  // 101.
  if (error == EACCES || error == EPERM) throw EInOutError(InOutMessage(5), 5);
  if (error != 0) throw EInOutError(InOutMessage(101), 101);
}
