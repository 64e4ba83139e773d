// The batch tick: network and connection checks, then at most one command file of REMESSA per tick,
// in the order CONS, TRANS, the data-update file in progress, a new data-update file.

#include "core/UPRINC.h"

#include "core/BatchJournal.h"
#include "core/ExchangeFolders.h"
#include "core/FailureWeight.h"
#include "core/FileDeletion.h"
#include "core/FileWaits.h"
#include "platform/files/FileSystem.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Memory.h"

namespace {

// Holds the tick's flag for the whole run and leaves Timer2 on, whatever way the tick ends (also when
// its failure handler fails in turn).
class TTickHold {
 public:
  TTickHold(bool &flag, TTimer &timer) : flag_(flag), timer_(timer) { flag_ = true; }
  ~TTickHold() {
    flag_ = false;
    if (!timer_.Enabled()) timer_.SetEnabled(true);
    if (worked) ReleaseFreeMemory();  // a line of megabytes leaves no peak behind
  }
  bool worked = false;  // the tick took a file, or failed, or read a long statement
  TTickHold(const TTickHold &) = delete;
  TTickHold &operator=(const TTickHold &) = delete;

 private:
  bool &flag_;
  TTimer &timer_;
};

void CloseQuietly(TextFile &file) {
  if (!file.IsOpen()) return;
  try {
    CloseFile(file);
  } catch (const std::exception &) {
    // The tick has failed already; the file is closed either way.
  }
}

}  // namespace

void TForm1::Timer2Timer(TObject *) {
  if (tickRunning_) {
    // Switched on again from inside a running tick: that tick switches it on when it ends.
    Timer2->SetEnabled(false);
    return;
  }
  TTickHold hold(tickRunning_, *Timer2);
  queconTaken_ = false;
  xaStatement_.clear();
  Tag = 0;
  TrayIcon1->Tag = 0;
  TextFile command;
  TextFile answer;
  Timer2->SetEnabled(false);
  FollowSetAsideFiles();

  if (InternetState() == 0) {
    DisconnectDatabase();
    Timer2->SetEnabled(true);
    return;
  }

  std::unique_ptr<TStringList> files;
  std::unique_ptr<TStringList> params;
  AnsiString taken;         // the command file this tick works on
  bool continuing = false;  // the tick works on the data-update file in progress
  try {
    remessa_.Update();
    if (!FileExists(ActiveMarker()) || !Database1->Connected()) {
      Timer2->SetInterval(10000);
      ConnectDatabase();
      Timer2->SetEnabled(true);
      return;
    }

    ForgetVanishedFiles();
    BringBackHiddenFiles();
    files = std::make_unique<TStringList>();
    Tag = 1;
    ListQueue(kRemessa + kConsQueue + "*.TXT", *files);
    if (TakeFirst(*files, command, taken)) {
      hold.worked = true;
      HandleConsultationFile(taken, params, command, answer);
      NoteFileDone(taken);
      tickJournal_.Moved(kConsQueue);
      EndWorkTick(files);
      return;
    }

    files->Clear();
    ListQueue(kRemessa + kTransQueue + "*.TXT", *files);
    if (TakeFirst(*files, command, taken)) {
      hold.worked = true;
      HandleCustomerRecordFile(taken, params, command);
      NoteFileDone(taken);
      tickJournal_.Moved(kTransQueue);
      EndWorkTick(files);
      return;
    }

    if (::Visible(Panel1)) {
      continuing = true;
      TakeQuery();
      hold.worked = ContinueUpdateFile();  // the frequent tick: the heap is trimmed after a long statement only
      tickJournal_.Moved(kUpdateQueue);
      EndWorkTick(files);
      if (Timer3->OnTimer) Timer3->OnTimer(Timer3);
      return;
    }

    files->Clear();
    ListQueue(kRemessa + kUpdateQueue + "*.TXT", *files);
    if (TakeFirst(*files, command, taken)) {
      hold.worked = true;
      StartUpdateFile(taken, command);
      NoteFileDone(taken);
      EndWorkTick(files);
      return;
    }
    files.reset();
    tickJournal_.Moved();
    Timer2->SetEnabled(true);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (Tag == 1) files.reset();
    if (TrayIcon1->Tag == 1) params.reset();
    CloseQuietly(command);
    CloseQuietly(answer);
    // The path of the data-update file in progress, before it is stopped.
    const AnsiString updating = RemessaName(Panel1->Hint);
    const bool linkFailed = LinkFailure(failure);
    // A failure of another file leaves the data-update file in progress where it is, and so may one of
    // its own statement.
    const bool kept = KeepsUpdateFile(failure, !xaStatement_.empty());
    if ((continuing && !kept) || linkFailed || !::Visible(Panel1)) StopUpdateFile();
    Label3->repaint();
    // Only a lost link drops the connection: any other fault is the file's, or passes, and dropping
    // the connection would hide the consultation and close the administration's tables for nothing.
    if (linkFailed) DisconnectDatabase();
    // The data-update tick switched the keep-alive off.
    if (continuing && Database1->Connected()) Timer3->SetEnabled(true);
    Timer2->SetEnabled(true);
    hold.worked = true;
    NoteFailedTick(continuing ? updating : taken, continuing, failure);
  }
}

bool TForm1::TakeFirst(TStringList &files, TextFile &command, AnsiString &taken) {
  if (files.Count() == 0) return false;
  const AnsiString name = files[0];
  if (SetAsideUnnamed(name)) return false;
  taken = name;  // from here on, a failure is this file's to weigh
  AssignFile(command, kRemessa + name);
  try {
    ResetSettled(command, remessa_.Finished(name), remessa_.StillnessOf(name));
  } catch (const EInOutError &e) {
    if (e.ErrorCode != kFileInUse) throw;
    // Still being written: it waits, and the names after it with it.
    NoteUnsettled(name);
    taken.clear();
    return false;
  }
  unsettled_.erase(name);
  TakeQuery();
  return true;
}

void TForm1::TakeQuery() {
  // The tick's statements replace the query's text: a failure line names only what this tick sent.
  quecon->SQL.Clear();
  queconTaken_ = true;
}

void TForm1::NoteUnsettled(const AnsiString &name) {
  const TSteadyTime now = SteadyNow();
  const auto [held, first] = unsettled_.try_emplace(name, THeld{now, now});
  if (first || now - held->second.Told < kJournalMinute) return;
  held->second.Told = now;
  const auto minutes = std::chrono::round<std::chrono::minutes>(now - held->second.Since) / kJournalMinute;
  Journal(name, "ainda em gravação há "_a + IntToStr(minutes) + " min; será lido quando o escritor o fechar"_a);
}

void TForm1::HandleConsultationFile(const AnsiString &name, std::unique_ptr<TStringList> &params, TextFile &command,
                                    TextFile &answer) {
  const TTakenFile read = TakenFile(command);
  params = std::make_unique<TStringList>();
  TrayIcon1->Tag = 1;
  const AnsiString answerName = kRetorno + "RET" + Copy(Copy(name, 1, Length(name) - 4), 5, Length(name));

  AnsiString line;
  Readln(command, line);

  if (Copy(line, 1, 16) == "CONSULTA_EMPRESA") {
    ConsultaEmpresa(answer, answerName);
  } else if (Copy(line, 1, 16) == "CONSULTA_CLIENTE") {
    ConsultaCliente(line, *params, answer, answerName);
  } else if (Copy(line, 1, 14) == "CONSULTA_DADOS") {
    ConsultaDados(line, *params, answer, answerName);
  }

  CloseFile(command);
  params.reset();
  TrayIcon1->Tag = 0;
  DeleteDone(name, read);
}

void TForm1::HandleCustomerRecordFile(const AnsiString &name, std::unique_ptr<TStringList> &params,
                                      TextFile &command) {
  const TTakenFile read = TakenFile(command);
  AnsiString line;
  Readln(command, line);

  // The words of customer records count in any case; any other line is passed over.
  if (UpperCase(Copy(line, 1, 14)) == "INSERE_CLIENTE") {
    InsereCliente(line, params);
  } else if (UpperCase(Copy(line, 1, 19)) == "INSERE_EMITENTE_CLI") {
    InsereEmitenteCli(line, params);
  }

  CloseFile(command);
  DeleteDone(name, read);
}

TForm1::TTakenFile TForm1::TakenFile(const TextFile &command) { return {command.Identity(), command.Size()}; }

void TForm1::DeleteDone(const AnsiString &name, const TTakenFile &read) {
  // Only the file that was read goes: one put under its name while the tick waited on the server, or
  // rewritten in place, is taken at a later tick.
  switch (DeleteFileIfSame(kRemessa + name, read.Identity, read.Size)) {
    case TDeleteOutcome::Hidden:
      JournalHidden(name);
      break;
    case TDeleteOutcome::Failed:
      if (EntryExistsIn(kRemessa, name)) SetAsideUndeletable(name);
      break;
    default:
      break;
  }
}

void TForm1::EndWorkTick(std::unique_ptr<TStringList> &files) {
  files.reset();
  Tag = 0;
  Timer2->SetEnabled(true);
  if (quecon->Active()) quecon->Close();
}

void TForm1::ListQueue(const AnsiString &mask, TStringList &list) {
  // Only the first name is handled: no more is listed.
  remessa_.ListFiles(mask, list, [this](const AnsiString &name) { return !Stuck(name); }, 1);
}

void TForm1::ForgetVanishedFiles() {
  const auto vanished = [this](const auto &entry) { return !remessa_.Contains(entry.first); };
  std::erase_if(failedTicks_, vanished);
  std::erase_if(unsettled_, vanished);
  std::erase_if(stuck_, vanished);
}

void TForm1::BringBackHiddenFiles() {
  // Left hidden by a stop in the middle of a deletion, or because another file had taken the name.
  for (const std::string &hidden : remessa_.HiddenNames()) {
    if (const AnsiString name = BringBackHidden(kRemessa, hidden); !name.empty())
      Journal(name, "de volta ao seu nome, depois de ficar oculto como "_a + FromHostName(hidden));
  }
}

void TForm1::NoteFileDone(const AnsiString &name) { failedTicks_.erase(name); }

AnsiString TForm1::RemessaName(const AnsiString &path) { return Copy(path, Length(kRemessa) + 1, Length(path)); }

AnsiString TForm1::TickStatement() const {
  if (!xaStatement_.empty()) return xaStatement_;
  return queconTaken_ ? quecon->SQL.Text() : AnsiString();
}
