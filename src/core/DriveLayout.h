#pragma once
// What the Windows installer put on drive C:, laid out at every start where it is missing, so that a
// member's first start from the package needs no script: the program's folders, the result template and
// the background pictures (copied from the installed data folder), and the link to the MariaDB ODBC
// driver that the data source names. What stands there already is kept.

#include <filesystem>

// share/orvalix beside the executable's folder: /usr/share/orvalix for /usr/bin/orvalix, the build
// folder's share/orvalix for a program built and not installed.
std::filesystem::path InstalledDataFolder();
void LayOutDrive(const std::filesystem::path &dataFolder);
