/*
 * Reads result rows straight from the ODBC statement handle that Qt's driver exposes, instead of
 * through Qt's own fetch. The constructor takes the handle and the column types from the query's
 * record. Next fetches a row, and Read gets each column with SQLGetData in a C type chosen by that
 * column's type, reading texts narrow and decoding them as UTF-8. Any ODBC failure goes through
 * Fail, which stores the first diagnostic record in error_ and makes the caller return false.
 */
#include "platform/db/OdbcRows.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <optional>
#include <sql.h>
#include <sqlext.h>

namespace {

// The whole value of a column as bytes of a C type, read part after part; nothing for NULL.
SQLRETURN Data(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type, std::optional<QByteArray> &value) {
  QByteArray data;
  char part[256];
  // SQLGetData writes a terminator into each SQL_C_CHAR part, so only 255 bytes of the 256-byte
  // part are data; binary parts use all 256.
  const SQLLEN room = sizeof part - (type == SQL_C_CHAR ? 1 : 0);  // a text part ends in a terminator
  for (;;) {
    SQLLEN length = 0;
    const SQLRETURN rc = SQLGetData(statement, column, type, part, sizeof part, &length);
    if (rc == SQL_NO_DATA) break;  // after the last part
    if (!SQL_SUCCEEDED(rc)) return rc;
    if (length == SQL_NULL_DATA) {
      value.reset();
      return SQL_SUCCESS;
    }
    // length is what was still to come, or SQL_NO_TOTAL, so a part that could not hold it all is
    // taken as full: a 600-byte text gives 255, 255, then 90 with SQL_SUCCESS.
    data.append(part, length == SQL_NO_TOTAL || length > room ? room : length);
    // SQL_SUCCESS_WITH_INFO means the part was cut short and more follows; SQL_SUCCESS means this
    // part was the last.
    if (rc == SQL_SUCCESS) break;
  }
  value = std::move(data);
  return SQL_SUCCESS;
}

// A value of a fixed size; false for NULL.
template <class T>
SQLRETURN Fixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type, T &value, bool &present) {
  SQLLEN length = 0;
  const SQLRETURN rc = SQLGetData(statement, column, type, &value, sizeof value, &length);
  present = length != SQL_NULL_DATA;
  return rc;
}

QString WholeText(const SQLWCHAR *text, std::size_t room) {
  std::size_t length = 0;
  while (length < room && text[length]) ++length;
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), static_cast<qsizetype>(length));
}

}  // namespace

void *StatementHandle(const QSqlQuery &query) {
  const QVariant handle = query.result() ? query.result()->handle() : QVariant();
  // Qt's ODBC result gives its handle as a QVariant holding an SQLHANDLE; no result or any other
  // type gives null.
  if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return nullptr;
  return *static_cast<const SQLHANDLE *>(handle.constData());
}

AnsiString ColumnAttribute(void *statement, int column, unsigned short field) {
  // Room for the longest name the server gives (256 characters), and the terminator.
  SQLWCHAR text[512] = {};
  // The buffer length is in bytes and leaves one unit out, so the zeroed last unit stays a
  // terminator for WholeText; a null statement gives an empty text.
  if (!statement || !SQL_SUCCEEDED(SQLColAttributeW(statement, static_cast<SQLUSMALLINT>(column), field, text,
                                                    sizeof text - sizeof(SQLWCHAR), nullptr, nullptr)))
    return {};
  return FromQString(WholeText(text, std::size(text)));
}

TOdbcRows::TOdbcRows(const QSqlQuery &query) : statement_(StatementHandle(query)) {
  const QSqlRecord record = query.record();
  // Types are asked once here; Columns() is their count, so a query without a record yields rows
  // of no columns.
  for (int i = 0; i < record.count(); ++i) types_.push_back(record.field(i).metaType());
  if (!statement_) error_ = QSqlError(QString(), QStringLiteral("The driver gives no statement handle"));
}

AnsiString TOdbcRows::Label(int column) const { return ColumnAttribute(statement_, column + 1, SQL_DESC_LABEL); }

bool TOdbcRows::Next(TRecordValues &row) {
  if (!statement_) return false;
  const SQLRETURN rc = SQLFetch(statement_);
  // SQL_NO_DATA ends the rows without touching error_; any other failure sets it.
  if (rc == SQL_NO_DATA) return false;
  if (!SQL_SUCCEEDED(rc)) return Fail();
  // Every slot starts as an invalid QVariant; a failing Read leaves the later ones so.
  row.assign(static_cast<std::size_t>(Columns()), QVariant());
  for (int i = 0; i < Columns(); ++i)
    if (!Read(i, row[static_cast<std::size_t>(i)])) return false;
  return true;
}

bool TOdbcRows::Read(int column, QVariant &value) {
  const QMetaType type = types_[static_cast<std::size_t>(column)];
  const auto number = static_cast<SQLUSMALLINT>(column + 1);
  bool present = false;
  SQLRETURN rc = SQL_SUCCESS;
  switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    // All signed types and the smaller unsigned ones are read as a 64-bit signed value and
    // converted back to the column's type at the end.
    case QMetaType::LongLong: {
      SQLBIGINT whole = 0;
      rc = Fixed(statement_, number, SQL_C_SBIGINT, whole, present);
      value = QVariant(static_cast<qlonglong>(whole));
      break;
    }
    case QMetaType::ULongLong: {
      SQLUBIGINT whole = 0;
      rc = Fixed(statement_, number, SQL_C_UBIGINT, whole, present);
      value = QVariant(static_cast<qulonglong>(whole));
      break;
    }
    case QMetaType::QDate: {
      DATE_STRUCT date{};
      rc = Fixed(statement_, number, SQL_C_DATE, date, present);
      value = QDate(date.year, date.month, date.day);
      present = present && value.toDate().isValid();  // the zero date reads as NULL
      break;
    }
    case QMetaType::QTime: {
      TIME_STRUCT time{};
      rc = Fixed(statement_, number, SQL_C_TIME, time, present);
      value = QTime(time.hour, time.minute, time.second);
      present = present && value.toTime().isValid();
      break;
    }
    case QMetaType::QDateTime: {
      TIMESTAMP_STRUCT stamp{};
      rc = Fixed(statement_, number, SQL_C_TIMESTAMP, stamp, present);
      value = QDateTime(QDate(stamp.year, stamp.month, stamp.day),
                        QTime(stamp.hour, stamp.minute, stamp.second, static_cast<int>(stamp.fraction / 1000000)));
      present = present && value.toDateTime().isValid();
      break;
    }
    case QMetaType::QByteArray: {
      std::optional<QByteArray> bytes;
      rc = Data(statement_, number, SQL_C_BINARY, bytes);
      present = bytes.has_value();
      if (present) value = *bytes;
      break;
    }
    default: {
      // Texts, and numbers with a fraction in the server's own digits.
      std::optional<QByteArray> bytes;
      rc = Data(statement_, number, SQL_C_CHAR, bytes);
      if (!SQL_SUCCEEDED(rc)) return Fail();
      // Returns before the conversion below, so texts and decimals stay QString whatever the
      // record's type, and a NULL is an invalid QVariant rather than a typed null.
      value = bytes ? QVariant(QString::fromUtf8(*bytes)) : QVariant();
      return true;
    }
  }
  if (!SQL_SUCCEEDED(rc)) return Fail();
  // A NULL, or a date or time that came out invalid, becomes a null QVariant of the column's type;
  // otherwise the value read is converted, e.g. a qlonglong to int for an Int column.
  if (!present)
    value = QVariant(type);
  else
    value.convert(type);
  return true;
}

bool TOdbcRows::Fail() {
  SQLWCHAR state[6] = {};
  SQLINTEGER code = 0;
  SQLWCHAR message[1024] = {};
  // Only the first diagnostic record is read; one unit of the message stays zero for WholeText,
  // and the native code becomes the error's code text.
  SQLGetDiagRecW(SQL_HANDLE_STMT, statement_, 1, state, &code, message, std::size(message) - 1, nullptr);
  error_ = QSqlError(QString(), WholeText(message, std::size(message)), QSqlError::StatementError,
                     QString::number(code));
  return false;
}
