// The start's layout of drive C:: what is missing comes from the data folder and the driver's link is
// made; what stands there is kept, a link left to a driver that is gone is made again, and a link
// planted where a copy goes is never written through.

#include "core/DriveLayout.h"
#include "platform/db/OdbcDriver.h"
#include "support/TempDrive.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(LayOutDrive, FillsWhatIsMissingAndKeepsWhatStands) {
  const fs::path driver = MariaDbOdbcDriver();
  if (driver.empty()) GTEST_SKIP() << "the MariaDB ODBC driver (odbc-mariadb) is not installed";
  QTemporaryDir data, elsewhere;
  const fs::path dataFolder = data.path().toStdString(), outside = fs::path(elsewhere.path().toStdString()) / "x";
  for (const char *name : {"layout.rtf", "orvalix.bmp", "fundo2.bmp"}) std::ofstream(dataFolder / name) << "new " << name;

  struct {
    const char *what;
    void (*before)(const TempDrive &, const fs::path &outside);
    std::string layout;  // c:\Orvalix\layout.rtf afterwards
    bool linkToDriver;
  } cases[] = {
      {"an empty drive", [](const TempDrive &, const fs::path &) {}, "new layout.rtf", true},
      {"a member's own template",
       [](const TempDrive &d, const fs::path &) { d.WriteFile("C:\\ORVALIX\\LAYOUT.RTF", "own"); }, "own", true},
      {"a link to a driver that is gone",
       [](const TempDrive &d, const fs::path &) {
         fs::create_directories(d.Host("C:\\WINDOWS\\system32"));
         fs::create_symlink("/nonexistent/libmaodbc.so", d.Host("C:\\WINDOWS\\system32\\myodbc3.dll"));
       },
       "new layout.rtf", true},
      {"another file where the driver goes",
       [](const TempDrive &d, const fs::path &) { d.WriteFile("C:\\WINDOWS\\system32\\myodbc3.dll", "own"); },
       "new layout.rtf", false},
      {"a link planted where the template goes",
       [](const TempDrive &d, const fs::path &outside) {
         fs::create_directories(d.Host("C:\\Orvalix"));
         fs::create_symlink(outside, d.Host("C:\\Orvalix\\layout.rtf"));
       },
       "", true},
  };
  for (const auto &c : cases) {
    TempDrive drive;
    c.before(drive, outside);
    LayOutDrive(dataFolder);
    const fs::path layout = drive.Host("C:\\Orvalix\\layout.rtf");
    EXPECT_EQ(fs::exists(layout) ? drive.ReadFile("C:\\Orvalix\\layout.rtf") : "", c.layout) << c.what;
    EXPECT_EQ(drive.ReadFile("C:\\Orvalix\\fundo2.bmp"), "new fundo2.bmp") << c.what;
    EXPECT_EQ(fs::equivalent(drive.Host("C:\\WINDOWS\\system32\\myodbc3.dll"), driver), c.linkToDriver) << c.what;
    EXPECT_FALSE(fs::exists(outside)) << c.what;
  }
}

}  // namespace
