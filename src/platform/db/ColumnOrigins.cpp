/*
 * Reads five ODBC descriptor attributes for each column of an executed query: label, catalog, base
 * table, table name and base column. They are stored in that order as one TColumnOrigin per
 * column.
 */
#include "platform/db/ColumnOrigins.h"

#include "platform/db/OdbcRows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <sql.h>
#include <sqlext.h>

std::vector<TColumnOrigin> ColumnOrigins(const QSqlQuery &query) {
  const int columns = query.record().count();
  void *const statement = StatementHandle(query);
  std::vector<TColumnOrigin> origins;
  // ODBC counts columns from 1, so the loop runs from 1 to the count.
  for (int i = 1; i <= columns; ++i)
    origins.push_back({ColumnAttribute(statement, i, SQL_DESC_LABEL),
                       ColumnAttribute(statement, i, SQL_DESC_CATALOG_NAME),
                       ColumnAttribute(statement, i, SQL_DESC_BASE_TABLE_NAME),
                       ColumnAttribute(statement, i, SQL_DESC_TABLE_NAME),
                       ColumnAttribute(statement, i, SQL_DESC_BASE_COLUMN_NAME)});
  return origins;
}
