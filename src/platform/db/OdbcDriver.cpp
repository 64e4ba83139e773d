/*
 * Finds the MariaDB ODBC driver library. Candidates come first from the Driver values of
 * odbcinst.ini sections whose header names MariaDB: an absolute value is taken as it stands, and a
 * bare one is joined to every library folder. Then libmaodbc.so in each folder is added. The first
 * candidate that is a regular file wins and is returned canonical. The ini file is read from
 * ODBCSYSINI (else /etc) under the name ODBCINSTINI (else odbcinst.ini); an empty variable counts
 * as unset.
 */
#include "platform/db/OdbcDriver.h"

#include <QString>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The Driver entries of the driver sections named for MariaDB in unixODBC's odbcinst.ini.
std::vector<std::string> RegisteredDrivers() {
  const char *folder = std::getenv("ODBCSYSINI");
  const char *name = std::getenv("ODBCINSTINI");
  std::ifstream file(fs::path(folder && *folder ? folder : "/etc") / (name && *name ? name : "odbcinst.ini"));
  std::vector<std::string> drivers;
  bool mariaDb = false;
  for (std::string line; std::getline(file, line);) {
    const QString text = QString::fromStdString(line).trimmed();
    if (text.startsWith('[')) {
      // Every section header resets the flag, so a Driver line counts only inside a section whose
      // header contains mariadb in any case, e.g. [MariaDB Unicode].
      mariaDb = text.contains(QStringLiteral("mariadb"), Qt::CaseInsensitive);
    } else if (mariaDb && text.section('=', 0, 0).trimmed().compare(QStringLiteral("Driver"), Qt::CaseInsensitive) == 0) {
      // Everything after the first '=', trimmed: "Driver = /usr/lib/x/libmaodbc.so" gives the path
      // alone.
      drivers.push_back(text.section('=', 1).trimmed().toStdString());
    }
  }
  return drivers;
}

// The folders where the dynamic loader finds a bare library name, multiarch ones included.
std::vector<fs::path> LibraryFolders() {
  std::vector<fs::path> folders;
  std::error_code error;
  // A missing /usr/lib sets error and leaves the loop empty instead of throwing. A multiarch
  // folder such as x86_64-linux-gnu adds its odbc subfolder ahead of itself.
  for (const fs::directory_entry &entry : fs::directory_iterator("/usr/lib", error))
    if (entry.path().filename().string().find("-linux-") != std::string::npos) {
      folders.push_back(entry.path() / "odbc");
      folders.push_back(entry.path());
    }
  for (const char *folder : {"/usr/lib/odbc", "/usr/lib", "/usr/lib64", "/usr/local/lib"}) folders.emplace_back(folder);
  return folders;
}

}  // namespace

fs::path MariaDbOdbcDriver() {
  std::vector<fs::path> candidates;
  const std::vector<fs::path> folders = LibraryFolders();
  for (const std::string &driver : RegisteredDrivers()) {
    if (fs::path(driver).is_absolute()) {
      candidates.emplace_back(driver);
    } else {
      for (const fs::path &folder : folders) candidates.push_back(folder / driver);
    }
  }
  for (const fs::path &folder : folders) candidates.push_back(folder / "libmaodbc.so");
  for (const fs::path &candidate : candidates) {
    std::error_code error;
    // The error overloads keep an unreadable or missing candidate from throwing; canonical
    // resolves links, and yields an empty path if it fails.
    if (fs::is_regular_file(candidate, error)) return fs::canonical(candidate, error);
  }
  return {};
}
