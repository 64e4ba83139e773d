#pragma once
// The rows of a result that Qt's ODBC driver executed, read on the statement handle it exposes.
//
// The MariaDB driver miscounts the UTF-16 length of a text: a code unit whose low byte is 0xD8..0xDB
// (Ø, Ù, Ú, Û among cp1252's letters) is taken for the first half of a surrogate pair, so the unit
// after it goes uncounted. It writes the whole text but reports it shorter, and Qt's driver, which
// reads texts wide, keeps only the reported length: "ANA LÚCIA" came back as "ANA LÚCI". Texts are
// therefore read narrow, as bytes of the connection's character set (utf8mb4, see
// TADOConnection::OdbcConnectionText), whose lengths the driver counts right; column names, which the
// driver also reports short, are taken up to the terminator it writes after them.

#include "platform/ansi/AnsiString.h"
#include "platform/db/DB.h"

#include <QMetaType>
#include <QSqlError>
#include <vector>

class QSqlQuery;

// The statement handle of an executed query; null when Qt's driver gives none.
void *StatementHandle(const QSqlQuery &query);
// A text attribute of a column (from 1) as the driver writes it; empty when it tells nothing.
AnsiString ColumnAttribute(void *statement, int column, unsigned short field);

class TOdbcRows {
 public:
  // Of a query that ran a statement returning rows, with none of them read by Qt's driver. Values take
  // the types of the query's record; numbers with a fraction stay the server's text, as under
  // QSql::HighPrecision.
  explicit TOdbcRows(const QSqlQuery &query);

  int Columns() const { return static_cast<int>(types_.size()); }
  // The column's name in the result.
  AnsiString Label(int column) const;
  // The next row into `row`; false after the last one or on a failure, which Error() then tells.
  bool Next(TRecordValues &row);
  const QSqlError &Error() const { return error_; }

 private:
  bool Read(int column, QVariant &value);
  bool Fail();
  void *statement_;
  std::vector<QMetaType> types_;  // of the query's record, asked once
  QSqlError error_;
};
