// When a command file is set aside: renamed to its AsideName in REMESSA, where no mask of the queue
// finds it, so that the files behind it get their turn and nothing is lost. At once for a name no path
// can hold and for a failure that weighs at once (FailureWeight.h); a consultation or customer-record
// file after kFailedTicksBound failed ticks in a row of its own fault; a data-update file after
// kStatementFailuresBound failures of the same statement; a file worked through that cannot be deleted.

#include "core/UPRINC.h"

#include "core/AsideName.h"
#include "core/BatchJournal.h"
#include "core/ExchangeFolders.h"
#include "core/FailureWeight.h"
#include "platform/files/FileSystem.h"

namespace {

// Failed ticks in a row of a consultation or customer-record file, and failures of the same statement
// of a data-update file.
constexpr int kFailedTicksBound = 5;
constexpr int kStatementFailuresBound = 3;

}  // namespace

bool TForm1::SetAsideUnnamed(const AnsiString &name) {
  // Legal on Linux, but no path can hold it, and no Windows writer makes such a name.
  if (name.find('\\') == AnsiString::npos) return false;
  SetAside(name, "nome com barra invertida"_a);
  return true;
}

void TForm1::NoteFailedTick(const AnsiString &name, bool continuing, std::exception_ptr failure) {
  // The failure handler must not fail in turn.
  try {
    const AnsiString statement = TickStatement();
    tickJournal_.Failed(name,
                        (statement.empty() ? AnsiString() : StatementHead(statement) + ": ") + FailureReason(failure));
    const TFailureWeight weight = WeighTickFailure(failure, !xaStatement_.empty());
    if (name.empty() || weight == TFailureWeight::None) return;
    if (continuing) {
      NoteStatementFailed(weight, FailureReason(failure));
    } else if (weight == TFailureWeight::AtOnce) {
      SetAside(name, FailureReason(failure));
    } else {
      NoteFileFailed(name);
    }
  } catch (const std::exception &) {
    JournalFailure(name, "a falha do ciclo não pôde ser pesada"_a, std::current_exception());
  }
}

void TForm1::NoteFileFailed(const AnsiString &name) {
  if (!EntryExistsIn(kRemessa, name)) return;
  if (++failedTicks_[name] < kFailedTicksBound) return;
  if (!SetAside(name, "falhou " + IntToStr(kFailedTicksBound) + " vezes seguidas").empty())
    failedTicks_.erase(name);
}

AnsiString TForm1::SetAside(const AnsiString &name, const AnsiString &why, AnsiString *suffix) {
  // Set aside where no mask finds it, so that the files behind it get their turn; nothing is lost.
  AnsiString added = ".ERR";
  AnsiString aside = AsideName(name, added);
  for (int copy = 2; EntryExistsIn(kRemessa, aside) && copy < 1000; ++copy)
    aside = AsideName(name, added = "." + IntToStr(copy) + ".ERR");
  if (!RenameFileIn(kRemessa, name, aside)) return {};
  Journal(name, "posto de lado como " + aside + ": " + why);
  if (suffix) *suffix = added;
  return aside;
}

void TForm1::NoteStatementFailed(TFailureWeight weight, const AnsiString &reason) {
  // Called by the tick's failure handler, which must not fail in turn: a count that cannot be written
  // stays in memory and goes with the next save.
  try {
    TUpdateProgress *progress = updateProgress_.Find(Panel1->Hint);
    if (!progress) return;
    // A statement that the server always rejects would hold the file and the queue behind it for ever.
    if (weight == TFailureWeight::AtOnce)
      SetUpdateFileAside(*progress, reason);
    else if (++progress->Failures >= kStatementFailuresBound)
      SetUpdateFileAside(*progress, "a mesma instrução falhou "_a + IntToStr(kStatementFailuresBound) + " vezes");
    updateProgress_.Save();
  } catch (const std::exception &) {
    JournalFailure(RemessaName(Panel1->Hint),
                   "a contagem de falhas da instrução não pôde ser gravada; vai com a próxima gravação"_a,
                   std::current_exception());
  }
}

void TForm1::SetUpdateFileAside(TUpdateProgress &progress, const AnsiString &why) {
  const AnsiString name = RemessaName(progress.Path);
  // Whoever mends the file and sends it again under its name must know what took effect already; its
  // record serves the mended file while the set-aside one stands beside it.
  AnsiString suffix;
  const AnsiString aside =
      SetAside(name, why + "; instruções que tiveram efeito: "_a + IntToStr(progress.Done) +
                         ", a recusada começa na linha "_a + IntToStr(progress.Handled.Line) +
                         "; corrigido e renomeado de volta, ou enviado de novo com este nome enquanto o posto de lado "
                         "estiver em REMESSA, continua depois delas",
               &suffix);
  if (aside.empty()) return;
  progress.Aside = suffix;
  progress.Returning = FileIdentity(kRemessa + aside);  // the file itself, mended and renamed back
  progress.Failures = 0;
}

bool TForm1::SetAsideUndeletable(const AnsiString &name) {
  if (!SetAside(name, "terminado, mas não pôde ser apagado; nada dele será executado de novo"_a).empty()) return true;
  // Left there, it would be worked again at every tick, and the files of its kind behind it never.
  stuck_[name] = FileAge(kRemessa + name);
  Journal(name, "terminado, mas não pôde ser apagado nem posto de lado; fica em REMESSA sem ser lido de novo"_a);
  return false;
}

bool TForm1::Stuck(const AnsiString &name) {
  const auto found = stuck_.find(name);
  if (found == stuck_.end()) return false;
  if (FileAge(kRemessa + name) == found->second) return true;
  stuck_.erase(found);  // written again since: a file of its own
  return false;
}

