// The program's own files against what another account, or an earlier hand, left under their names: a
// planted link is never followed, a root is made private, the lock is no one else's to hold, and an
// entry another account could change is found on the way to a path.

#include "platform/files/Drive.h"
#include "platform/files/FolderTrust.h"
#include "platform/files/NewFile.h"
#include "platform/files/RootLock.h"
#include "platform/files/TextFile.h"
#include "platform/win/Registry.h"
#include "support/TempDrive.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fcntl.h>
#include <grp.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The account that files and folders are given to, and that OpenAsNobody switches to; it must
// differ from the root account that runs the tests using it.
constexpr uid_t kNobody = 65534;

// The umask of a member's desktop, for the test's span.
class Umask022 {
 public:
  // With 022, files and folders the program creates would be group- and world-readable by default,
  // so the 0640, 0600 and 0700 expected below show that the program narrows them itself.
  Umask022() : old_(::umask(022)) {}
  ~Umask022() { ::umask(old_); }

 private:
  mode_t old_;
};

// lstat reports a symbolic link's own mode, not its target's; a missing path gives 0, which
// S_ISREG rejects and no expected mode equals.
mode_t ModeOf(const fs::path &path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// A missing file yields an empty string, so a target that was deleted also fails the "untouched"
// check.
std::string Read(const fs::path &path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

TEST(OwnFiles, APlantedLinkIsReplacedByTheProgramsOwnFileAndItsTargetStaysAsItWas) {
  const Umask022 umask;
  const auto answer = [] { return HostPath("C:\\ORVALIX\\RETORNO\\RET0002.re"); };
  const auto writeAnswer = [] {
    TextFile file;
    AssignFile(file, "C:\\ORVALIX\\RETORNO\\RET0002.re");
    Rewrite(file);
    Writeln(file, "#");
    CloseFile(file);
  };
  // Each case plants a link at the name the program writes, runs the write, then checks that the
  // target kept its text and that the resulting name holds a regular file with the expected bits.
  // Where the program writes a temporary name first, planted and file differ, and the temporary
  // name must be gone afterwards.
  struct {
    const char *what;
    std::function<fs::path()> planted;  // the name the program writes
    std::function<fs::path()> file;     // the file it leaves
    std::function<void()> write;
    mode_t mode;
    // A hard link shares the target's inode, so writing through the name in place would change the
    // target; only replacing the name keeps it untouched.
    bool hardLink = false;
  } cases[] = {
      {"an answer", answer, answer, writeAnswer, 0640},
      {"an answer over a hard link", answer, answer, writeAnswer, 0640, true},
      {"the registry's temporary name",
       [] { return fs::path(TRegistry::HiveFile(HKEY_CURRENT_USER).string() + ".new"); },
       [] { return TRegistry::HiveFile(HKEY_CURRENT_USER); },
       [] {
         TRegistry registry;
         ASSERT_TRUE(registry.OpenKey("\\Software\\ODBC\\ODBC.INI\\Check", true));
         registry.WriteString("Database", "quendara");
       },
       0600},
      {"a durable whole file's temporary name", [] { return HostPath("C:\\WINDOWS\\state.conf.new"); },
       [] { return HostPath("C:\\WINDOWS\\state.conf"); },
       [] { ASSERT_EQ(WriteWholeFile(HostPath("C:\\WINDOWS\\state.conf"), "x\r\n", TFileAccess::Private, true), 0); },
       0600},
      {"the lock", [] { return RootFolder() / "orvalix.lock"; }, [] { return RootFolder() / "orvalix.lock"; },
       [] {
         std::string error;
         EXPECT_EQ(LockRootFolder(error), TRootLock::Taken) << error;
       },
       0600},
  };
  // Each case gets a fresh drive and a separate folder for the target, so no planted link or
  // written file carries over to the next case.
  for (const auto &c : cases) {
    TempDrive drive;
    QTemporaryDir elsewhere;
    ::chmod(drive.Root().c_str(), 0750);  // a root its administrator opened to a group
    // The folders the writes need are made ahead, so each write only has to create its own file.
    fs::create_directories(drive.Root() / "c/ORVALIX/RETORNO");
    fs::create_directories(drive.Root() / "c/WINDOWS");
    fs::create_directories(drive.Root() / "registry");
    // The target lies outside the drive, standing for any other file of the same account.
    const fs::path target = fs::path(elsewhere.path().toStdString()) / "another file of the account";
    std::ofstream(target) << "untouched";
    if (c.hardLink)
      fs::create_hard_link(target, c.planted());
    else
      fs::create_symlink(target, c.planted());
    // An ASSERT failing inside a write lambda only returns from that lambda, so the checks below
    // still run and report the case.
    c.write();
    EXPECT_EQ(Read(target), "untouched") << c.what;
    EXPECT_TRUE(S_ISREG(ModeOf(c.file()))) << c.what;
    // Only permission bits are compared: for example 0100640 & 07777 is 0640, the file-type bits
    // masked off.
    EXPECT_EQ(ModeOf(c.file()) & 07777, c.mode) << c.what;
    if (c.planted() != c.file()) {
      // symlink_status does not follow links, so a leftover temporary link counts as existing even
      // when it dangles.
      EXPECT_FALSE(fs::exists(fs::symlink_status(c.planted()))) << c.what;
    }
  }
}

TEST(OwnFiles, ARootIsMadePrivateWithTheFoldersAboveItThatWereMissing) {
  const Umask022 umask;
  QTemporaryDir parent;
  const fs::path top = fs::path(parent.path().toStdString()) / "home";
  // The root sits two levels below a folder that does not exist yet, so home, share and orvalix
  // all have to be created.
  SetRootFolderForTesting(top / "share/orvalix");
  EXPECT_EQ(CreateRootFolder(), 0);
  // Even a folder asked for as Shared inside the root is expected to come out 0700 below.
  EXPECT_EQ(CreateNewFolder(top / "share/orvalix/c", TFileAccess::Shared), 0);
  SetRootFolderForTesting({});
  // The empty name checks top itself; under umask 022 a plain mkdir would give 0755, so 0700 at
  // every level shows each was set explicitly.
  for (const char *folder : {"", "share", "share/orvalix", "share/orvalix/c"})
    EXPECT_EQ(ModeOf(top / folder) & 07777, 0700u) << folder;
}

// The child's exit: 0 when the lock file could not be opened, 1 when it could.
int OpenAsNobody(const fs::path &path) {
  // Forking confines the drop to the nobody account to the child, so the parent keeps root for the
  // next case. Exit 3 means open failed for a reason other than EACCES, so only a denial by
  // permissions counts as 0.
  const pid_t child = ::fork();
  if (child == 0) {
    // Groups are cleared and the gid set before the uid, because once the uid is dropped the child
    // can no longer change them; any failure exits 2, which matches neither expected result.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0) ::_exit(2);
    ::_exit(::open(path.c_str(), O_RDONLY) >= 0 ? 1 : errno == EACCES ? 0 : 3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal gives -1, which matches neither 0 nor 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OwnFiles, NoOtherAccountCanOpenTheLockToHoldItAlsoWhereAnEarlierVersionLeftItReadable) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another account (setresuid)";
  // The second pass first leaves a lock file readable by all, as an earlier run could have, so
  // locking must also narrow an existing file.
  for (const bool earlier : {false, true}) {
    TempDrive drive;
    ::chmod(drive.Root().c_str(), 0755);  // the way to the lock open to all: only its mode guards it
    const fs::path lock = drive.Root() / "orvalix.lock";
    if (earlier) {
      std::ofstream(lock) << "";
      ::chmod(lock.c_str(), 0644);
      // This proves the setup bites: with mode 0644 on an open root, another account can open the
      // file before the program locks it.
      EXPECT_EQ(OpenAsNobody(lock), 1);
    }
    std::string error;
    ASSERT_EQ(LockRootFolder(error), TRootLock::Taken) << error;
    EXPECT_EQ(OpenAsNobody(lock), 0) << earlier;
  }
}

TEST(UntrustedOnTheWay, FindsTheFirstEntryAnotherAccountCouldChange) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another account (chown)";
  using P = const fs::path &;
  // Each case alters the ownership or mode of one entry under the test folder, then checks what
  // UntrustedOnTheWay reports for the deepest path. The entry is relative to the test folder, and
  // an empty one means the test folder itself.
  struct {
    const char *what;
    std::function<void(P)> prepare;  // in the test's folder, with root/c/WINDOWS made
    TUntrusted::TWhy why;
    const char *entry;
  } cases[] = {
      {"folders of the account", [](P) {}, TUntrusted::None, ""},
      {"a root of another account", [](P t) { ::chown((t / "root").c_str(), kNobody, kNobody); },
       TUntrusted::OtherOwner, "root"},
      {"a root every account may write", [](P t) { ::chmod((t / "root").c_str(), 0777); }, TUntrusted::WritableByAll,
       "root"},
      {"a root every account may write, with the sticky bit", [](P t) { ::chmod((t / "root").c_str(), 01777); },
       TUntrusted::None, ""},
      {"a folder above the root of another account", [](P t) { ::chown(t.c_str(), kNobody, kNobody); },
       TUntrusted::OtherOwner, ""},
      {"a Windows directory of another account",
       [](P t) { ::chown((t / "root/c/WINDOWS").c_str(), kNobody, kNobody); }, TUntrusted::OtherOwner,
       "root/c/WINDOWS"},
      {"a link of another account on the way",
       [](P t) {
         // The real c folder moves aside and a link takes its place; lchown gives away the link
         // itself, while the folder it points to stays root's.
         fs::rename(t / "root/c", t / "drive");
         fs::create_symlink(t / "drive", t / "root/c");
         ::lchown((t / "root/c").c_str(), kNobody, kNobody);
       },
       TUntrusted::OtherOwner, "root/c"},
      {"a link of the account to a folder of another",
       [](P t) {
         // Here the link stays root's and its target is given away, so the entry reported is
         // drive, the target, not the link.
         fs::rename(t / "root/c", t / "drive");
         fs::create_symlink(t / "drive", t / "root/c");
         ::chown((t / "drive").c_str(), kNobody, kNobody);
       },
       TUntrusted::OtherOwner, "drive"},
  };
  for (const auto &c : cases) {
    QTemporaryDir dir;
    const fs::path test = dir.path().toStdString();
    // system32 makes the checked path deeper than every entry any case alters.
    fs::create_directories(test / "root/c/WINDOWS/system32");
    c.prepare(test);
    const TUntrusted found = UntrustedOnTheWay(test / "root/c/WINDOWS/system32");
    EXPECT_EQ(found.Why, c.why) << c.what;
    if (c.why != TUntrusted::None) {
      EXPECT_EQ(found.Entry, *c.entry ? test / c.entry : test) << c.what;
    }
    if (c.why == TUntrusted::OtherOwner) {
      EXPECT_EQ(found.Owner, kNobody) << c.what;
    }
  }
}

}  // namespace
