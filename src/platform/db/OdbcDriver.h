#pragma once
// Where the MariaDB ODBC driver (libmaodbc.so, Debian's odbc-mariadb) is on this machine: the library
// that drive C: offers as the driver file its data source names.

#include <filesystem>

// The driver's real path, as the driver manager's odbcinst.ini registers it or in the usual places;
// empty when it is not installed.
std::filesystem::path MariaDbOdbcDriver();
