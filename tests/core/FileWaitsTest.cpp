/*
 * Tests whether a file must still wait before it is read, first as a pure decision and then
 * through ResetSettled opening real entries on a TempDrive. FileWaits weighs four things: the
 * writer state, whether the last line ended, whether a close by the writer was seen, and a
 * TStillness callback that tells how long a state has stood unchanged. ResetSettled opens the file
 * only when that decision lets it. Otherwise it throws EInOutError carrying a code and leaves the
 * file closed.
 */
#include "core/FileWaits.h"

#include "platform/sys/Exceptions.h"
#include "support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FileWaits, AFileIsReadOnceNoWriterHoldsItAndItIsClosedWholeOrStoodStill) {
  using enum TWriters;
  const struct {
    TWriters writers;
    bool lineEnded, closedByWriter, stoodStill, waits;
  } cases[] = {
      {Some, true, true, true, true},        // a writer holds it, whatever else
      {None, true, true, false, false},      // closed whole while watched
      {None, false, true, false, true},      // closed, its last line without its end
      {Unknown, true, true, false, true},    // closed, but a writer may hold it still (a share)
      {Unknown, false, false, true, false},  // stood still: the only sign a share gives
      {None, true, false, false, true},      // not seen closed, not yet still
      {None, false, false, true, false},
  };
  for (const auto &c : cases) {
    const TFileFacts facts{c.writers, c.lineEnded, {7, 1}};
    // Returns exactly one second only for the very state in facts, and only when the case stood
    // still; anything else gets 999 ms. The pair brackets the one-second threshold, and a query
    // for any other state reads as not still.
    const TStillness stillness = [&](const TFileState &state) {
      return std::chrono::milliseconds(state == facts.State && c.stoodStill ? 1000 : 999);
    };
    EXPECT_EQ(FileWaits(facts, c.closedByWriter, stillness), c.waits)
        << static_cast<int>(c.writers) << c.lineEnded << c.closedByWriter << c.stoodStill;
  }
  EXPECT_TRUE(FileWaits({None, true, {}}, false, {}));  // no observer: only a close tells
}

class FileWaitsTest : public ::testing::Test {
 protected:
  TempDrive drive;
};

TEST_F(FileWaitsTest, ASettledOpenTakesOnlyARegularFileThatNoOneWritesAndThatStoodStillASecond) {
  const std::filesystem::path folder = drive.Root() / "c";
  // Kept alive across the whole loop. The written.txt case is refused with kFileInUse even though
  // it is marked closed and still.
  std::ofstream writer = drive.LayOutEntriesOfEveryKind();
  drive.WriteFile("C:\\unended.txt", "line");
  // The link must read like its target, while the dangling entry is refused as not a file.
  std::filesystem::create_symlink(folder / "still.txt", folder / "link.txt");
  const bool root = ::geteuid() == 0;  // reads any file
  const struct {
    const char *name;
    bool closedByWriter, stoodStill;
    int code;
  } cases[] = {
      {"still.txt", false, true, 0},           {"link.txt", false, true, 0},
      {"still.txt", false, false, kFileInUse}, {"still.txt", true, false, 0},  // closed whole while watched
      {"unended.txt", true, false, kFileInUse}, {"written.txt", true, true, kFileInUse},
      {"folder", false, true, kNotAFile},      {"pipe", false, true, kNotAFile},
      {"dangling", false, true, kNotAFile},    {"zero", false, true, kNotAFile},
      {"absent", false, true, 2},              {"denied.txt", false, true, root ? 0 : kReadDenied},
  };
  for (const auto &c : cases) {
    TextFile file;
    AssignFile(file, AnsiString("C:\\") + c.name);
    std::optional<TFileState> seen;
    const TStillness stillness = [&](const TFileState &state) {
      seen = state;
      return std::chrono::seconds(c.stoodStill ? 1 : 0);
    };
    try {
      ResetSettled(file, c.closedByWriter, stillness);
      EXPECT_EQ(file.ReadLine(), "line") << c.name;
      EXPECT_EQ(c.code, 0) << c.name;
    } catch (const EInOutError &e) {
      EXPECT_EQ(e.ErrorCode, c.code) << c.name;
      // A refused open must leave the TextFile closed.
      EXPECT_FALSE(file.IsOpen()) << c.name;
    }
    // Stillness is consulted only for some entries. When it was, the size it saw must equal the
    // entry's size on disk, and file_size follows link.txt to still.txt.
    if (seen) {
      EXPECT_EQ(seen->Size, std::filesystem::file_size(folder / c.name)) << c.name;
    }
  }
}

}  // namespace
