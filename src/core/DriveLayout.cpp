/*
 * Builds on drive C: whatever the program expects and finds missing, and reports trouble through
 * the journal instead of throwing. Each step goes on past a failure of the one before. The folders
 * come first, then three data files copied from the data folder, then the link from the ODBC
 * driver file the data source names to the MariaDB driver found on the host.
 */
#include "core/DriveLayout.h"

#include "core/BatchJournal.h"
#include "core/TextRoutines.h"
#include "platform/db/OdbcDriver.h"
#include "platform/files/Drive.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NewFile.h"

#include <QCoreApplication>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::filesystem::path InstalledDataFolder() {
  return fs::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() / "share" / "orvalix";
}

namespace {

// symlink_status looks at the entry itself, so a dangling link counts as present and is never
// overwritten. On an error the status reads as not found and the answer is false.
bool Present(const fs::path &host) {
  std::error_code error;
  return fs::exists(fs::symlink_status(host, error));
}

void Told(const AnsiString &what, const fs::path &host, const std::error_code &error) {
  Journal("", what + " "_a + FromHostName(host.string()) + ": "_a + FromHostName(error.message()));
}

}  // namespace

void LayOutDrive(const std::filesystem::path &dataFolder) {
  CreateDir("C:\\");
  for (const char *folder : {"C:\\Orvalix", "C:\\WINDOWS", "C:\\WINDOWS\\system32"})
    if (!DirectoryExists(folder)) CreateDir(folder);

  for (const char *name : {"layout.rtf", "orvalix.bmp", "fundo2.bmp"}) {
    const fs::path source = dataFolder / name, target = HostPath("C:\\Orvalix\\"_a + name);
    // An entry already there is kept, and a source that is missing or cannot be opened is skipped
    // without a word.
    if (Present(target)) continue;
    std::ifstream in(source, std::ios::binary);
    if (!in) continue;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The nonzero result is an errno value, wrapped in the generic category so that the journal
    // gets its text.
    if (const int code = WriteWholeFile(target, bytes, TFileAccess::Shared, false); code != 0)
      Told("não foi possível copiar para", target, std::error_code(code, std::generic_category()));
  }

  // A link left to a driver that is gone (an update of the driver's package) is made again.
  const AnsiString driverFile = WindowsDir() + "\\system32\\myodbc3.dll";
  // FileExists follows a link, so a link whose driver is gone reads as missing and is made again
  // below.
  if (FileExists(driverFile)) return;
  const fs::path link = HostPath(driverFile), driver = MariaDbOdbcDriver();
  if (driver.empty()) {
    Journal("", "o driver ODBC do MariaDB (libmaodbc.so, pacote odbc-mariadb) não foi encontrado: "
                "sem ele o programa não se liga ao servidor"_a);
    return;
  }
  std::error_code error;
  // create_symlink fails when the name exists, so a dangling link is removed first. The error code
  // ends up holding only create_symlink's own result.
  if (fs::is_symlink(link, error)) fs::remove(link, error);
  fs::create_symlink(driver, link, error);
  if (error) Told("não foi possível criar a ligação ao driver ODBC", link, error);
}
