/*
 * Tests the drive-letter file layer against a temporary host folder: paths such as C:\... are
 * matched on the host without regard to case, and names are converted between the program's code
 * page and host bytes. Each FilesTest test gets a fresh TempDrive. Its Root, Host, WriteFile and
 * ReadFile set up and inspect host files directly, while the functions under test go through
 * drive-letter paths. The tests cover creating folders, renaming and deleting, listing entries and
 * matching masks, reading and writing text files and their I/O errors, the Windows directory
 * query, name conversion, and the open that never waits and reports facts about the file.
 */
#include "platform/files/Drive.h"
#include "platform/files/FileSystem.h"
#include "platform/files/TextFile.h"
#include "platform/sys/Exceptions.h"
#include "support/TempDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// gtest builds a new fixture for each test, so every test starts with its own empty TempDrive.
class FilesTest : public ::testing::Test {
 protected:
  TempDrive drive;
};

TEST_F(FilesTest, PathsResolveWithoutCaseAndMissingPartsKeepTheirCase) {
  ASSERT_TRUE(CreateDir("c:\\Orvalix"));
  // The folder already exists under another case, so creating it again reports failure.
  EXPECT_FALSE(CreateDir("C:\\ORVALIX"));  // the same folder
  EXPECT_TRUE(CreateDir("C:\\ORVALIX\\Remessa"));
  EXPECT_TRUE(DirectoryExists("c:/orvalix/REMESSA"));
  // Existing parts resolve to their stored case (Orvalix, Remessa), while the file, not yet on the
  // host, keeps the case it was given (New.TXT).
  EXPECT_EQ(HostPath("C:\\ORVALIX\\REMESSA\\New.TXT"), drive.Root() / "c" / "Orvalix" / "Remessa" / "New.TXT");
  // A path without a drive letter resolves on drive C.
  EXPECT_EQ(HostPath("\\orvalix"), drive.Root() / "c" / "Orvalix");
  EXPECT_FALSE(CreateDir("C:\\A\\B"));  // one level only
}

TEST_F(FilesTest, NamesWithAccentsAreStoredAsUtf8OnTheHost) {
  drive.WriteFile("C:\\x", "");
  TextFile file;
  AssignFile(file, "C:\\Relatório.txt"_a);
  Rewrite(file);
  CloseFile(file);
  // The uppercase lookup through Ó finds the same file, so case folding covers accented letters
  // too.
  EXPECT_TRUE(std::filesystem::exists(drive.Root() / "c" / "Relatório.txt"));
  EXPECT_TRUE(FileExists("C:\\RELATÓRIO.TXT"_a));
}

TEST_F(FilesTest, RenameFailsWhenTheTargetExistsAndKeepsBoth) {
  drive.WriteFile("C:\\R\\RET1.re", "new");
  drive.WriteFile("C:\\R\\RET1.ret", "old");
  // RenameFile refuses to overwrite, and both files keep their contents, as the next two checks
  // show.
  EXPECT_FALSE(RenameFile("C:\\R\\RET1.re", "C:\\R\\RET1.ret"));
  EXPECT_EQ(drive.ReadFile("C:\\R\\RET1.ret"), "old");
  EXPECT_EQ(drive.ReadFile("C:\\R\\RET1.re"), "new");
  // The delete is given another case and still removes RET1.ret, which clears the way for the
  // rename.
  EXPECT_TRUE(DeleteFile("C:\\R\\ret1.RET"));
  EXPECT_TRUE(RenameFile("C:\\R\\RET1.re", "C:\\R\\RET1.ret"));
  EXPECT_EQ(drive.ReadFile("C:\\R\\RET1.ret"), "new");
  EXPECT_FALSE(RenameFile("C:\\R\\missing", "C:\\R\\other"));
  EXPECT_FALSE(DeleteFile("C:\\R\\missing"));
  EXPECT_FALSE(DeleteFile("C:\\R"));  // a folder is no file
}

TEST_F(FilesTest, FindEntriesListsFoldersOnlyWhenAsked) {
  drive.WriteFile("C:\\F\\a.txt", "abc");
  // A folder whose name matches the mask, to show the attribute filter at work.
  std::filesystem::create_directories(drive.Host("C:\\F\\b.txt"));
  auto names = [](const std::vector<TSearchRec> &entries) {
    std::vector<AnsiString> out;
    for (const auto &e : entries) out.push_back(e.Name);
    std::sort(out.begin(), out.end());
    return out;
  };
  // faAnyFile includes the folder b.txt and faArchive leaves it out; the bare * mask also yields
  // the . and .. entries.
  EXPECT_EQ(names(FindEntries("C:\\F\\*.txt", faAnyFile)), (std::vector<AnsiString>{"a.txt", "b.txt"}));
  EXPECT_EQ(names(FindEntries("C:\\F\\*.txt", faArchive)), std::vector<AnsiString>{"a.txt"});
  EXPECT_EQ(names(FindEntries("C:\\F\\*", faAnyFile)), (std::vector<AnsiString>{".", "..", "a.txt", "b.txt"}));
}

TEST_F(FilesTest, MasksMatchWithoutCase) {
  // In these masks * takes any run and ? exactly one character, and the whole name must match:
  // CONS1.TXT.ERR fails because the mask ends at .TXT, and "a" fails a? because ? needs one
  // character. The last case has many stars and no c in the name, and must answer false.
  struct {
    AnsiString name, mask;
    bool match;
  } cases[] = {
      {"CONS0001.TXT", "CONS*.TXT", true}, {"cons.txt", "CONS*.TXT", true},  {"CONS1.TXT.ERR", "CONS*.TXT", false},
      {"a.ret", "*.ret", true},            {"a.re", "*.ret", false},          {"INSERE_DADO1.TXT", "insere_dado*.txt", true},
      {"x", "*.*", true},                  {"ab", "a?", true},                {"a", "a?", false},
      {"ção.txt"_a, "ÇÃO*"_a, true},       {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
  };
  for (const auto &c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST_F(FilesTest, TextFilesReadAnyLineEndAndWriteCrLf) {
  // One line for each ending (CRLF, LF, a lone CR), an empty line between two CRLFs, and a last
  // line with no ending.
  drive.WriteFile("C:\\in.txt", "one\r\ntwo\nthree\rfour\r\n\r\nlast");
  TextFile in;
  AssignFile(in, "C:\\IN.TXT");
  Reset(in);
  std::vector<AnsiString> lines;
  // Eof turns true after "last" even though no line end follows it.
  while (!Eof(in)) {
    AnsiString line;
    Readln(in, line);
    lines.push_back(line);
  }
  CloseFile(in);
  EXPECT_EQ(lines, (std::vector<AnsiString>{"one", "two", "three", "four", "", "last"}));

  TextFile out;
  AssignFile(out, "C:\\out.txt");
  Rewrite(out);
  Writeln(out, "a");
  // Write adds no line end; the Writeln of empty text that follows ends the line, giving
  // "a\r\nb\r\n".
  out.Write("b");
  Writeln(out, "");
  CloseFile(out);
  EXPECT_EQ(drive.ReadFile("C:\\out.txt"), "a\r\nb\r\n");
}

TEST_F(FilesTest, TextFileFailuresRaiseInputOutputErrors) {
  TextFile file;
  AssignFile(file, "C:\\missing.txt");
  try {
    Reset(file);
    FAIL() << "no error";
  } catch (const EInOutError &e) {
    // 2 is the Windows code for a file not found.
    EXPECT_EQ(e.ErrorCode, 2);
  }
  AssignFile(file, "C:\\NoFolder\\x.txt");
  // Rewrite fails when the folder to hold the file is missing.
  EXPECT_THROW(Rewrite(file), EInOutError);
  EXPECT_THROW(file.ReadLine(), EInOutError);  // not open
  drive.WriteFile("C:\\r.txt", "x");
  AssignFile(file, "C:\\r.txt");
  Reset(file);
  EXPECT_THROW(Writeln(file, "y"), EInOutError);  // open for reading only
  CloseFile(file);
  std::filesystem::create_directories(drive.Host("C:\\dir"));
  AssignFile(file, "C:\\dir");
  // A folder cannot be opened as a text file.
  EXPECT_THROW(Reset(file), EInOutError);
}

TEST(WindowsDirectory, ReportsTheNeededSizeWhenTheBufferIsSmall) {
  char small[4];
  // "C:\WINDOWS" has 10 characters. A buffer that is too small gets 11, the size including the
  // terminating null, while a successful call returns 10, the length without it.
  EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), 11u);
  char buffer[144];
  EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
}

}  // namespace

namespace {

// Host bytes that are valid UTF-8 for a character of the code page become that character.
// Otherwise each host byte is kept, preceded by 0x81 as a mark. U+0081, though valid UTF-8, is
// escaped too, so a 0x81 in a name is always a mark. For example, "C\xc3" is cut short and so
// becomes "C\x81\xc3".
TEST_F(FilesTest, HostNamesComeAndGoWithTheirOwnBytes) {
  const struct {
    std::string host;
    AnsiString name;  // as the program sees it
  } cases[] = {
      {"CONS0001.TXT", "CONS0001.TXT"},
      {"Relat\xc3\xb3rio \xe2\x82\xac.txt", "Relat\xf3rio \x80.txt"},  // characters of the code page
      {"CONS\xe9" "135.TXT", "CONS\x81\xe9" "135.TXT"},                 // not UTF-8
      {"A\xe4\xb8\xad.TXT", "A\x81\xe4\x81\xb8\x81\xad.TXT"},           // a character cp1252 lacks
      {"B\xc2\x81.TXT", "B\x81\xc2\x81\x81.TXT"},                       // U+0081, the mark itself
      {"C\xc3", "C\x81\xc3"},                                           // a sequence cut short
  };
  for (const auto &c : cases) {
    EXPECT_EQ(FromHostName(c.host), c.name) << c.host;
    // Both directions are checked, so each host name comes back with its own bytes.
    EXPECT_EQ(ToHostName(c.name), c.host) << c.host;
  }
}

TEST_F(FilesTest, AnOpenThatNeverWaitsTakesOnlyARegularFileAndTellsItsWritersLineEndAndSize) {
  const std::filesystem::path folder = drive.Root() / "c";
  // The returned stream stays alive through the loop; written.txt is the one case expected to
  // report writers.
  std::ofstream writer = drive.LayOutEntriesOfEveryKind();
  const bool root = ::geteuid() == 0;  // reads any file
  const struct {
    const char *name;
    int code;
    TWriters writers;
    bool lineEnded;
  } cases[] = {
      {"still.txt", 0, TWriters::None, true},          {"written.txt", 0, TWriters::Some, false},
      {"folder", kNotAFile, TWriters::None, false},    {"pipe", kNotAFile, TWriters::None, false},
      {"dangling", kNotAFile, TWriters::None, false},  {"zero", kNotAFile, TWriters::None, false},
      {"absent", 2, TWriters::None, false},            {"denied.txt", root ? 0 : kReadDenied, TWriters::None, true},
  };
  // Each case either opens with expected code 0, reporting the host's size and the same facts
  // through Facts(), or throws EInOutError with the expected code and leaves the file closed.
  for (const auto &c : cases) {
    TextFile file;
    AssignFile(file, AnsiString("C:\\") + c.name);
    try {
      const TFileFacts facts = file.ResetNoWait();
      // Reaching this line when an error code was expected fails the case.
      EXPECT_EQ(c.code, 0) << c.name;
      EXPECT_EQ(facts.Writers, c.writers) << c.name;
      EXPECT_EQ(facts.LineEnded, c.lineEnded) << c.name;
      EXPECT_EQ(facts.State.Size, std::filesystem::file_size(folder / c.name)) << c.name;
      EXPECT_EQ(file.Facts(), facts) << c.name;
    } catch (const EInOutError &e) {
      EXPECT_EQ(e.ErrorCode, c.code) << c.name;
      EXPECT_FALSE(file.IsOpen()) << c.name;
    }
  }
}

}  // namespace
