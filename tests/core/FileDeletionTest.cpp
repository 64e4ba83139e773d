/*
 * Checks DeleteFileIfSame, which takes a path and the identity and position of a TextFile read to
 * its end, against four things a writer can do between that read and the delete. Each case runs
 * twice, once without and once with RefuseNoReplaceForTesting. Every run checks three things: the
 * outcome, the bytes left at the path, and that the folder holds no other entry.
 */
#include "core/FileDeletion.h"

#include "platform/files/FileSystem.h"
#include "support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

TEST(DeleteFileIfSame, DeletesOnlyTheFileAsItWasReadAlsoWhereARenameThatMustNotReplaceIsRefused) {
  TempDrive drive;
  const AnsiString path = "C:\\Q\\A.TXT";
  const struct {
    const char *what;
    std::function<void()> meanwhile;
    TDeleteOutcome outcome;
    std::string left;  // what stands at the path after, "(none)" for nothing
  } cases[] = {
      {"unchanged", [] {}, TDeleteOutcome::Deleted, "(none)"},
      {"grown", [&] { std::ofstream(drive.Host(path), std::ios::app) << "more"; }, TDeleteOutcome::Grown, "read\r\nmore"},
      {"replaced", [&] {
         drive.WriteFile("C:\\Q\\B.TXT", "new\r\n");
         std::filesystem::rename(drive.Host("C:\\Q\\B.TXT"), drive.Host(path));
       },
       TDeleteOutcome::Replaced, "new\r\n"},
      {"gone", [&] { std::filesystem::remove(drive.Host(path)); }, TDeleteOutcome::Deleted, "(none)"},
  };
  // The outer pass repeats every case with the no-replace rename refused, so outcomes and
  // leftovers must not depend on whether that rename is allowed.
  for (const bool refused : {false, true})
  for (const auto &c : cases) {
    RefuseNoReplaceForTesting(refused);
    drive.WriteFile(path, "read\r\n");
    TextFile file;
    AssignFile(file, path);
    Reset(file);
    while (!Eof(file)) file.ReadLine();
    // Runs after the read, so the identity and position describe the old contents. A file that
    // vanished meanwhile still counts as Deleted.
    c.meanwhile();
    EXPECT_EQ(DeleteFileIfSame(path, file.Identity(), file.Position()), c.outcome) << c.what;
    EXPECT_EQ(FileExists(path) ? drive.ReadFile(path) : "(none)", c.left) << c.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.Host("C:\\Q")), {}), FileExists(path) ? 1 : 0)
        << c.what;  // nothing left under another name
    // Cleared before the next case and, after the last, for any later test.
    RefuseNoReplaceForTesting(false);
  }
}

}  // namespace
