/*
 * Tests TFolderWatch, which keeps a listing of one folder (C:\Q on the temporary drive) for
 * ListFiles and tells whether each file in it is finished. Update must be called to take in
 * changes before ListFiles, Finished or Contains are asked. The Watched helper does this, and
 * Listed builds the expected answer by listing and sorting through the file layer. In the share
 * fixture the watch gets no notices, so there only how long a file stood still, measured on a
 * steady clock the tests advance, decides whether it may be read.
 */
#include "platform/files/FolderWatch.h"
#include "platform/files/FileSystem.h"
#include "platform/sys/Exceptions.h"
#include "support/ShareView.h"
#include "support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Copies the list into a vector so gtest can compare and print it.
std::vector<AnsiString> Items(const TStringList &list) { return {list.begin(), list.end()}; }

class FolderWatch : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(Folder()); }
  std::filesystem::path Folder() { return drive.Host("C:\\Q"); }
  // Each file gets one CRLF-ended line and is closed as soon as the temporary stream is destroyed.
  void Write(const std::string &name) { std::ofstream(Folder() / name) << "x\r\n"; }
  // Update comes first, so the answer includes changes made since the last call.
  std::vector<AnsiString> Watched(const char *mask) {
    watch.Update();
    TStringList list;
    watch.ListFiles(mask, list);
    return Items(list);
  }
  // The same mask as the list's own listing and sort give it.
  std::vector<AnsiString> Listed(const char *mask) {
    TStringList list;
    // Names starting with a dot are dropped: . and .., and also .CONS0.TXT from the first test.
    for (const TSearchRec &entry : FindEntries(mask, faAnyFile))
      if (entry.Name[0] != '.') list.Add(entry.Name);
    // The list sorts with its own comparison, so the expected order is the list's and not the
    // host's.
    list.Sort();
    return Items(list);
  }

  TempDrive drive;
  // drive is declared before watch, so it is built first and destroyed last; SetUp creates C:\Q
  // only after the watch has been constructed.
  TFolderWatch watch{"C:\\Q"};
};

TEST_F(FolderWatch, ListsInTheListsOwnOrderAndFollowsEveryChange) {
  // The names mix case, include an accented name, a hidden name and a name for another mask, so
  // both the order and matching without case are checked.
  for (const char *name : {"cons10.txt", "CONS9.TXT", "Cons_1.TXT", "CONSÁ.TXT", "CONSa.txt", ".CONS0.TXT", "TRANS1.TXT"})
    Write(name);
  EXPECT_EQ(Watched("C:\\Q\\CONS*.TXT"), Listed("C:\\Q\\CONS*.TXT"));
  ASSERT_TRUE(watch.Watched());
  // A removal, a rename into the mask, a new file and a folder matching the mask: after each of
  // these, the next listing must equal what FindEntries sees.
  std::filesystem::remove(Folder() / "CONS9.TXT");
  std::filesystem::rename(Folder() / "TRANS1.TXT", Folder() / "CONS2.TXT");
  Write("CONS0.TXT");
  std::filesystem::create_directory(Folder() / "CONS5.TXT");
  EXPECT_EQ(Watched("C:\\Q\\CONS*.TXT"), Listed("C:\\Q\\CONS*.TXT"));
  EXPECT_EQ(Watched("C:\\Q\\TRANS*.TXT"), std::vector<AnsiString>{});
  const std::vector<AnsiString> all = Listed("C:\\Q\\CONS*.TXT");
  TStringList second;
  // With the first name filtered out and 1 passed as the last argument, only the second name comes
  // back.
  watch.ListFiles("C:\\Q\\CONS*.TXT", second, [&](const AnsiString &name) { return name != all[0]; }, 1);
  EXPECT_EQ(Items(second), std::vector<AnsiString>{all[1]});
}

TEST_F(FolderWatch, AFileIsFinishedOnlyWhenSeenWholeSinceTheWatchBegan) {
  Write("BEFORE.TXT");  // its writer may have begun before the watch
  watch.Update();
  // The append comes after the first Update, so BEFORE.TXT was not seen whole since the watch
  // began.
  std::ofstream(Folder() / "BEFORE.TXT", std::ios::app) << "y\r\n";
  // Kept open, so OPEN.TXT is not finished until it is closed further down.
  std::ofstream open(Folder() / "OPEN.TXT");
  open << "x" << std::flush;
  Write("CLOSED.TXT");
  Write("ELSEWHERE.TXT");
  // A rename inside the folder: MOVED.TXT counts as finished, and ELSEWHERE.TXT is no longer
  // contained.
  std::filesystem::rename(Folder() / "ELSEWHERE.TXT", Folder() / "MOVED.TXT");
  watch.Update();
  EXPECT_FALSE(watch.Finished("BEFORE.TXT"));
  EXPECT_FALSE(watch.Finished("OPEN.TXT"));
  EXPECT_TRUE(watch.Finished("CLOSED.TXT"));
  EXPECT_TRUE(watch.Finished("MOVED.TXT"));
  open.close();
  std::ofstream(Folder() / "CLOSED.TXT", std::ios::app) << "more";  // written again, and closed
  watch.Update();
  EXPECT_TRUE(watch.Finished("OPEN.TXT"));
  EXPECT_TRUE(watch.Finished("CLOSED.TXT"));
  EXPECT_TRUE(watch.Contains("MOVED.TXT"));
  EXPECT_FALSE(watch.Contains("ELSEWHERE.TXT"));
}

// The folder on a share: no notices, and attributes cached a second by the kernel.
class FolderWatchOnAShare : public FolderWatch {
 protected:
  void SetUp() override {
    FolderWatch::SetUp();
    if (!share.Failure().empty()) GTEST_SKIP() << share.Failure();
  }
  // Finished must stay false on a share. The function answers true only once StillnessOf, applied
  // to the state that ResetNoWait reports, reaches one second; it then reads the first line
  // through the file it opened.
  bool Settles(const std::string &name, std::string *line = nullptr) {
    TextFile file;
    AssignFile(file, "C:\\Q\\" + name);
    // No notices come from a share: only the standing still the watch observed tells.
    EXPECT_FALSE(watch.Finished(name));
    if (watch.StillnessOf(name)(file.ResetNoWait().State) < std::chrono::seconds(1)) return false;
    if (line) *line = file.ReadLine();
    return true;
  }

  // SetUp skips the test when the share view reports a failure.
  ShareView share{Folder()};
};

TEST_F(FolderWatchOnAShare, AFileWrittenInPiecesStandsStillAndIsReadWholeAsTheShareHasItNotAsCached) {
  using namespace std::chrono_literals;
  share.Write("CONS1.TXT", "CONSULTA_");
  watch.Update();
  ASSERT_FALSE(watch.Watched());
  EXPECT_FALSE(Settles("CONS1.TXT"));  // seen now: its size is in the kernel's cache from here on
  (void)std::filesystem::file_size(Folder() / "CONS1.TXT");
  share.Write("CONS1.TXT", "EMPRESA\r\n", true);
  // One second passes after the append, but the watch now sees the growth, so stillness counts
  // from this look.
  AdvanceSteadyClockForTesting(1s);
  EXPECT_FALSE(Settles("CONS1.TXT"));  // grown: still from now on
  // Worked example: 900 ms of stillness is below one second; after another 100 ms it reaches one
  // second, and the read gives the whole line as written on the share.
  AdvanceSteadyClockForTesting(900ms);
  EXPECT_FALSE(Settles("CONS1.TXT"));
  AdvanceSteadyClockForTesting(100ms);
  std::string line;
  ASSERT_TRUE(Settles("CONS1.TXT", &line));
  EXPECT_EQ(line, "CONSULTA_EMPRESA");
}

TEST_F(FolderWatchOnAShare, TheFewNamesNextInLineStandStillWhileTheyWaitAndTheListFollowsTheShare) {
  using namespace std::chrono_literals;
  for (const char *name : {"CONS1.TXT", "CONS2.TXT", "CONS3.TXT", "CONS4.TXT", "CONS5.TXT"})
    share.Write(name, "CONSULTA_EMPRESA\r\n");
  // Two looks, one second apart; the first name is listed both times.
  for (int look = 0; look < 2; ++look) {
    watch.Update();
    TStringList first;
    watch.ListFiles("C:\\Q\\CONS*.TXT", first, {}, 1);
    EXPECT_EQ(Items(first), std::vector<AnsiString>{"CONS1.TXT"});
    // The clock is advanced only between the two looks.
    if (look == 0) AdvanceSteadyClockForTesting(1s);
  }
  // Those observed while they waited are still at their turn; those further back were not looked at.
  for (const auto &[name, still] : std::vector<std::pair<std::string, bool>>{
           {"CONS2.TXT", true}, {"CONS3.TXT", true}, {"CONS4.TXT", true}, {"CONS5.TXT", false}})
    EXPECT_EQ(Settles(name), still) << name;
  // The removal and the new file go straight to the share, and the listing must follow both.
  std::filesystem::remove(share.Under() / "CONS1.TXT");
  share.Write("CONS0.TXT", "CONSULTA_EMPRESA\r\n");
  EXPECT_EQ(Watched("C:\\Q\\CONS*.TXT"), Listed("C:\\Q\\CONS*.TXT"));
}

}  // namespace
