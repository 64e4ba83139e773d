// The real program on a root it may not trust, or without a root to be found: it says why on standard
// error, takes nothing there and ends.

#include "support/Program.h"

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The uid and gid that the first three cases give the root or its Windows folder to, and that the
// fourth case runs the program as.
constexpr uid_t kNobody = 65534;

TEST(RootRefused, TheProgramSaysWhyTakesNothingAndEnds) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another account and start as one";
  // Counts up from 60000 to the first uid the password database has no entry for, so the last case
  // runs as an account with no name and no home.
  uid_t unrecorded = 60000;
  while (::getpwuid(unrecorded)) ++unrecorded;
  // Empty when kNobody has no entry, which leaves the fourth case expecting
  // "/.local/share/orvalix".
  const std::string nobodyHome = ::getpwuid(kNobody) ? ::getpwuid(kNobody)->pw_dir : "";
  using P = const fs::path &;
  struct {
    const char *what;
    std::function<void(P)> prepare;  // of the root given in ORVALIX_ROOT; none given when empty
    uid_t as;
    // Gives the text standard error must contain, built from the root the case prepared.
    std::function<std::string(P)> told;
  } cases[] = {
      {"a root of another account", [](P root) { ::chown(root.c_str(), kNobody, kNobody); }, 0,
       [](P root) {
         return "não usa a pasta \"" + root.string() + "\": \"" + root.string() +
                "\" pertence a outra conta deste computador (uid 65534)";
       }},
      {"a root every account may write", [](P root) { ::chmod(root.c_str(), 0777); }, 0,
       [](P root) { return "qualquer conta deste computador pode alterar \"" + root.string() + "\""; }},
      {"a Windows directory of another account",
       [](P root) { ::chown((root / "c/WINDOWS").c_str(), kNobody, kNobody); }, 0,
       [](P root) { return "\"" + (root / "c/WINDOWS").string() + "\" pertence a outra conta deste computador"; }},
      {"no HOME, for an account with a home in the password database", {}, kNobody,
       [&](P) { return "não pôde criar a sua pasta \"" + nobodyHome + "/.local/share/orvalix\""; }},
      {"no HOME, for an account the password database does not know", {}, unrecorded,
       [](P) { return "HOME não está definida e a conta deste programa (uid "; }},
  };
  for (const auto &c : cases) {
    QTemporaryDir dir;
    const fs::path root = fs::path(dir.path().toStdString()) / "orvalix";
    fs::create_directories(root / "c/WINDOWS/system32");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and a root reach the program only when a case sets them, so the two cases without
    // prepare leave it only the password database to find a root.
    environment.remove("HOME");
    environment.remove("ORVALIX_ROOT");
    if (c.prepare) {
      c.prepare(root);
      environment.insert("ORVALIX_ROOT", QString::fromStdString(root.string()));
    }
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(environment);
    const uid_t as = c.as;
    if (as != 0) {
      // Runs in the child between fork and exec: groups first and uid last, since once the uid is
      // no longer 0 the group calls would be refused; any failure ends the child with 99, which
      // the exit-code check catches.
      program.setChildProcessModifier([as] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(as, as, as) != 0 || ::setresuid(as, as, as) != 0) ::_exit(99);
      });
    }
    program.start(ORVALIX_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(30000)) << c.what;
    EXPECT_EQ(program.exitCode(), 1) << c.what;
    const std::string told = program.readAllStandardError().toStdString();
    EXPECT_NE(told.find(c.told(root)), std::string::npos) << c.what << "\n" << told;
    EXPECT_NE(told.find("Esta cópia será encerrada.\n"), std::string::npos) << c.what << "\n" << told;
    // The refused program must leave neither a lock file nor a registry folder in the root.
    EXPECT_FALSE(fs::exists(root / "orvalix.lock")) << c.what;
    EXPECT_FALSE(fs::exists(root / "registry")) << c.what;
  }
}

}  // namespace
