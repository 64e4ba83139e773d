/*
 * Decides whether a delivered command file must still wait before it is read. FileWaits holds the
 * one rule, and ResetSettled, Settled and LastStatementWaits apply it when the file is opened,
 * while it is open, and when its last statement is reached.
 */
#include "core/FileWaits.h"

#include "core/UpdateStatements.h"
#include "platform/sys/Exceptions.h"

namespace {

constexpr auto kStill = std::chrono::seconds(1);

}  // namespace

bool FileWaits(const TFileFacts &facts, bool closedByWriter, const TStillness &stoodStill) {
  // A writer still holding the file outweighs everything else, even a close the folder watch saw.
  if (facts.Writers == TWriters::Some) return true;
  if (closedByWriter && facts.Writers == TWriters::None && facts.LineEnded) return false;
  // With no observer (stoodStill empty), a file its writer did not close with its last line ended
  // waits without end.
  return !(stoodStill && stoodStill(facts.State) >= kStill);
}

void ResetSettled(TextFile &file, bool closedByWriter, const TStillness &stoodStill) {
  if (!FileWaits(file.ResetNoWait(), closedByWriter, stoodStill)) return;
  file.Close();
  throw EInOutError(InOutMessage(kFileInUse), kFileInUse);
}

bool Settled(const TextFile &file, bool closedByWriter, const TStillness &stoodStill) {
  const std::optional<TFileFacts> facts = file.Facts();
  return facts && !FileWaits(*facts, closedByWriter, stoodStill);
}

bool LastStatementWaits(const TextFile &file, bool statement, const std::vector<AnsiString> &lines,
                        const TStillness &stoodStill) {
  const std::uint64_t end = file.Position();
  // An empty file, at position 0, has no last byte, so its line counts as unended and the
  // stillness test decides.
  const std::string last = end > 0 ? file.ReadAt(end - 1, 1) : std::string();
  if ((last == "\n" || last == "\r") && StatementEnded(statement, lines)) return false;
  return !Settled(file, false, stoodStill);
}
