// Data-update files (INSERE_DADO*.TXT): started in one tick, then worked through two statement starts a
// tick with the progress panel shown, and deleted after the last. Each file's progress is kept, so that
// a file interrupted by a failure, a lost network or a close resumes after its last executed statement,
// and each statement takes effect exactly once (StatementOnce.cpp).

#include "core/UPRINC.h"
#include "core/BatchJournal.h"
#include "core/FileDeletion.h"
#include "core/FileWaits.h"
#include "core/UpdateStatements.h"

#include "platform/files/FileSystem.h"
#include "platform/sys/Exceptions.h"
#include "platform/vcl/Dialogs.h"

#include <algorithm>

namespace {

constexpr int kStartsPerTick = 2;
constexpr std::size_t kLongStatement = 1024 * 1024;

// Feeds digest with the file's bytes from hashed up to end; false when the file is shorter.
bool HashTo(const TextFile &file, QCryptographicHash &digest, std::uint64_t &hashed, std::uint64_t end) {
  constexpr std::size_t kChunk = 1024 * 1024;
  while (hashed < end) {
    const std::string bytes = file.ReadAt(hashed, std::min<std::uint64_t>(end - hashed, kChunk));
    if (bytes.empty()) return false;
    digest.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    hashed += bytes.size();
  }
  return true;
}

}  // namespace

void TForm1::StartUpdateFile(const AnsiString &name, TextFile &command) {
  Panel1->Hint = kRemessa + name;
  const int statements = CountStatementEnds(command);
  CloseFile(command);
  pb1->setMaximum(statements);

  // A statement interrupted earlier, of this file or of one gone since, is settled with the server first.
  SettleInDoubt();
  AssignFile(UpdateFile, Panel1->Hint);
  ResetSettled(UpdateFile, remessa_.Finished(name), remessa_.StillnessOf(name));
  UpdateFileOpen = true;
  heldStatement_.clear();
  otherFile_ = {};
  ResetDigest();
  // It resumes after its last statement that took effect when it is still the same file up to there.
  TUpdateProgress &progress =
      updateProgress_.Resume(Panel1->Hint, UpdateFile.Identity(), [this](const TUpdateProgress &record) {
        return DigestTo(record.Handled.Bytes) == record.Handled.Digest;
      });
  updateLine_ = 1;
  std::vector<AnsiString> lines;
  for (int skipped = 0; skipped < progress.Done && !Eof(UpdateFile); ++skipped) {
    ReadStatement(UpdateFile, lines);
    updateLine_ += static_cast<int>(lines.size());
  }
  const std::uint64_t resumed = UpdateFile.Position();
  progress.Handled = {resumed, DigestTo(resumed), updateLine_};
  progress.Age = -1;  // a record of the earlier form is known by its digest from now on
  pb1->setValue(std::min(progress.Done, statements));
  Panel1->show();
}

bool TForm1::ContinueUpdateFile() {
  Timer3->SetEnabled(false);
  bool longStatement = false;
  std::vector<AnsiString> &lines = heldStatement_;
  const AnsiString name = RemessaName(Panel1->Hint);
  switch (FollowRenamedFile(name)) {
    case TRenamed::None:
      break;
    case TRenamed::Undecided:
      NoteUnsettled(name);
      return false;
    case TRenamed::Edited:
      return false;  // begun again in it, as a file is started in a tick of its own
  }
  for (int started = 0; started < kStartsPerTick && (!lines.empty() || !Eof(UpdateFile)); ++started) {
    // Begun by the file's start, and kept until its end.
    TUpdateProgress &progress = *updateProgress_.Find(Panel1->Hint);
    // A statement held since the server refused it for a cause not its own is tried again first.
    bool statement = true;
    if (lines.empty()) {
      const std::uint64_t start = UpdateFile.Position();
      statement = ReadStatement(UpdateFile, lines);
      if (Eof(UpdateFile) && LastStatementWaits(UpdateFile, statement, lines, remessa_.StillnessOf(name))) {
        // Its writer may still be at it: read again from its start at a later tick.
        lines.clear();
        UpdateFile.Seek(start);
        NoteUnsettled(name);
        return longStatement;
      }
      updateLine_ += static_cast<int>(lines.size());
      for (const AnsiString &line : lines) longStatement = longStatement || line.size() >= kLongStatement;
      const std::uint64_t end = UpdateFile.Position();
      progress.Pending = {end, DigestTo(end), updateLine_};
    }
    if (statement) {
      ExecuteOnce(lines, progress);  // written down as done there
    } else {
      ShowMessage("ERRO DE INSTRUÇÃO: CONSULTE SEU PROGRAMADOR."_a);
      MarkStatementDone(progress);
    }
    lines.clear();
    pb1->setValue(std::min(pb1->value() + 1, pb1->maximum()));
  }
  if (!Eof(UpdateFile)) return longStatement;
  // Deleted only once no writer holds it and it stands still.
  if (Settled(UpdateFile, remessa_.Finished(name), remessa_.StillnessOf(name))) {
    EndUpdateFile();
  } else {
    UpdateFile.Seek(UpdateFile.Position());  // what is appended meanwhile is read
    NoteUnsettled(name);
  }
  return longStatement;
}

TForm1::TRenamed TForm1::FollowRenamedFile(const AnsiString &name) {
  // One status call a tick; the bytes are compared only for a file not met before.
  const TFileIdentity named = FileIdentity(Panel1->Hint);
  if (named == TFileIdentity{} || named == otherFile_ || named == UpdateFile.Identity()) return TRenamed::None;
  TextFile renamed;
  AssignFile(renamed, Panel1->Hint);
  try {
    ResetSettled(renamed, remessa_.Finished(name), remessa_.StillnessOf(name));
  } catch (const EInOutError &e) {
    // Until it can be read whole, no statement of the old file runs: the edit may have changed it.
    if (e.ErrorCode == kFileInUse) return TRenamed::Undecided;
    otherFile_ = named;  // none to read: it meets its fault in its turn, after this file
    return TRenamed::None;
  }
  TUpdateProgress &progress = *updateProgress_.Find(Panel1->Hint);
  // The statement in doubt may have taken effect: then the bytes to compare end after it, and the
  // statement held for another try is done.
  if (progress.Phase != TStatementPhase::Idle && SettleStatement(progress)) heldStatement_.clear();
  QCryptographicHash digest(QCryptographicHash::Sha256);
  std::uint64_t hashed = 0;
  if (!HashTo(renamed, digest, hashed, progress.Handled.Bytes) ||
      AnsiString(digest.result().toHex().toStdString()) != progress.Handled.Digest) {
    otherFile_ = renamed.Identity();  // a new file: taken after this one ends
    return TRenamed::None;
  }
  // This file, edited: it goes on in the new one after the statements that took effect, and the old
  // one, already unlinked, is simply closed.
  StartUpdateFile(name, renamed);
  return TRenamed::Edited;
}

void TForm1::ResetDigest() {
  updateDigest_.reset();
  updateHashed_ = 0;
}

AnsiString TForm1::DigestTo(std::uint64_t end) {
  if (end < updateHashed_) ResetDigest();  // a shorter stretch than the last: from the start again
  if (!HashTo(UpdateFile, updateDigest_, updateHashed_, end)) return {};
  return AnsiString(updateDigest_.result().toHex().toStdString());
}

void TForm1::EndUpdateFile() {
  Panel1->hide();
  // All of it was read: its size is where the reading stands.
  const TFileIdentity identity = UpdateFile.Identity();
  const std::uint64_t size = UpdateFile.Position();
  CloseFile(UpdateFile);
  UpdateFileOpen = false;
  const AnsiString path = Panel1->Hint;
  const AnsiString name = RemessaName(path);
  Panel1->Hint.clear();
  const TDeleteOutcome outcome = DeleteFileIfSame(path, identity, size);
  // Statements added to it after the last one read: it resumes after the ones it had.
  if (outcome == TDeleteOutcome::Grown) return;
  if (outcome == TDeleteOutcome::Hidden) {
    JournalHidden(name);
    return;
  }
  // Left in place, it resumes at its end after a restart, so that none of its statements runs again.
  if (outcome == TDeleteOutcome::Failed && !SetAsideUndeletable(name)) return;
  // Another file put in its place meanwhile: it resumes after these statements when it is the same up
  // to there, as a file in progress does.
  TUpdateProgress *progress = updateProgress_.Find(path);
  const TFileIdentity found = outcome == TDeleteOutcome::Replaced ? FileIdentity(path) : TFileIdentity{};
  if (progress && found != TFileIdentity{}) {
    progress->Returning = found;
  } else {
    updateProgress_.Forget(path);  // deleted or set aside: a file that comes later is a new one
  }
  updateProgress_.Save();
}

void TForm1::StopUpdateFile() {
  heldStatement_.clear();
  if (UpdateFileOpen) {
    UpdateFileOpen = false;
    try {
      CloseFile(UpdateFile);
    } catch (const std::exception &) {
      // Closed either way.
    }
  }
  Panel1->hide();
}

void TForm1::FollowSetAsideFiles() {
  try {
    if (updateProgress_.FollowAside()) updateProgress_.Save();
  } catch (const std::exception &) {
    // Not told here, at every tick: the record goes with the next save, and a save that fails in the
    // tick's own work is journaled as the tick's failure.
  }
}
