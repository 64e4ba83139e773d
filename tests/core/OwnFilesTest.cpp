// What the connected program writes, under a member's umask of 022: its own state the account's alone,
// answers and folders as the root allows; and no link planted at a name it writes is followed.

#include "BatchFixture.h"

#include "platform/files/Drive.h"
#include "platform/files/RootLock.h"

#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct TRootModes {
  mode_t Root, Folder, Answer;
};

class OwnFiles : public BatchTest, public ::testing::WithParamInterface<TRootModes> {
 protected:
  void SetUp() override {
    oldUmask_ = ::umask(022);
    ::chmod(drive.Root().c_str(), GetParam().Root);
    // Planted before the program starts: a link at each name it writes, all to one file of the account.
    std::ofstream(target_) << "untouched";
    for (const fs::path &name : Planted()) fs::create_symlink(target_, name);
    BatchTest::SetUp();
  }
  void TearDown() override {
    BatchTest::TearDown();
    ::umask(oldUmask_);
  }
  std::vector<fs::path> Planted() const {
    const fs::path root = drive.Root();
    fs::create_directories(root / "c/WINDOWS");
    fs::create_directories(root / "c/Orvalix/Retorno");
    return {root / "c/WINDOWS/active.conf", root / "c/WINDOWS/insere_dado.conf.new",
            root / "c/Orvalix/Retorno/RET0002.re", root / "orvalix.lock"};
  }
  std::string Target() const {
    std::ostringstream bytes;
    bytes << std::ifstream(target_).rdbuf();
    return bytes.str();
  }

  QTemporaryDir elsewhere_;
  const fs::path target_ = fs::path(elsewhere_.path().toStdString()) / "another file of the account";
  mode_t oldUmask_ = 0;
};

mode_t ModeOf(const fs::path &path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST_P(OwnFiles, StateIsPrivateAnswersAndFoldersFollowTheRootAndNoPlantedLinkIsFollowed) {
  Connect();
  std::string lockError;
  ASSERT_EQ(LockRootFolder(lockError), TRootLock::Taken) << lockError;
  Drop("CONS0002.TXT", "CONSULTA_EMPRESA\r\n");
  Drop("INSERE_DADO0001.TXT", "INSERT INTO DADOS (cnpj_cpf,empresa,data_mov) VALUES ('1',1,'2026/12/08');\r\n");
  for (int tick = 0; tick < 20 && (Waiting("CONS0002.TXT") || Waiting("INSERE_DADO0001.TXT")); ++tick) Tick();
  ASSERT_TRUE(Answered("RET0002.ret"));
  EXPECT_EQ(sql.Value("select count(*) from dados").toInt(), 1);
  EXPECT_EQ(Target(), "untouched");

  const fs::path root = drive.Root();
  const TRootModes modes = GetParam();
  const struct {
    fs::path file;
    mode_t mode;
  } created[] = {
      {root / "orvalix.lock", 0600},
      {TRegistry::HiveFile(HKEY_CURRENT_USER).parent_path(), 0700},
      {TRegistry::HiveFile(HKEY_CURRENT_USER), 0600},
      {root / "c/WINDOWS/active.conf", 0600},
      {root / "c/WINDOWS/insere_dado.conf", 0600},
      {root / "c/Orvalix/Retorno/RET0002.ret", modes.Answer},
      {root / "c/Orvalix/Remessa", modes.Folder},
  };
  for (const auto &c : created) EXPECT_EQ(ModeOf(c.file) & 0777, c.mode) << c.file;
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "c/WINDOWS/insere_dado.conf.new")));
}

INSTANTIATE_TEST_SUITE_P(Roots, OwnFiles,
                         ::testing::Values(TRootModes{0700, 0700, 0600},      // as the program makes it
                                           TRootModes{02770, 0750, 0640}));  // an administrator's, for a group

}  // namespace
