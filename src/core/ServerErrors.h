#pragma once
// The server's error numbers, and its client library's, that the batch tells apart.

#include <array>

constexpr int kNoSuchTable = 1146;
// A statement refused for the account's rights on a table, or on a column of one.
constexpr int kTableAccessDenied = 1142;
constexpr int kColumnAccessDenied = 1143;
// The XA id of a data-update statement: none prepared that the session may end (XAER_NOTA), or one
// exists already (XAER_DUPID).
constexpr int kXaUnknownId = 1397;
constexpr int kXaDuplicateId = 1440;

// XA_RBROLLBACK and the other XA_RB codes: the server rolled the transaction back; it had no effect.
constexpr bool XaRolledBack(int code) { return code == 1402 || (code >= 1612 && code <= 1614); }

// The client library's: no encrypted link (the server offers no TLS that was required, or its
// certificate or name failed the check).
constexpr int kLinkEncryptionFailed = 2026;

// The link to the server is lost: the client library's own errors, a server that shuts down or kills
// the session, a network error on the server's side, a session ended for its idleness.
constexpr bool LinkLostCode(int code) {
  return (code >= 2000 && code <= 2999) || code == 1053 || code == 1152 || (code >= 1158 && code <= 1161) ||
         code == 1184 || code == 1927 || code == 4031;
}

// The server's codes for a statement refused for its own text or values.
inline constexpr std::array kFileFaults = {
    1048,  // column cannot be null
    1052,  // column is ambiguous
    1054,  // unknown column
    1058,  // column count does not match value count
    1059,  // identifier too long
    1062,  // duplicate entry
    1064,  // syntax error
    1065,  // query was empty
    1066,  // table or alias not unique
    1093,  // the target table named again in FROM
    1102,  // wrong database name
    1103,  // wrong table name
    1109,  // unknown table
    1110,  // column specified twice
    1111,  // invalid use of a group function
    1136,  // column count does not match value count on a row
    1138,  // invalid use of NULL
    1149,  // syntax error
    1166,  // wrong column name
    1222,  // selects with different numbers of columns
    1241,  // operand should contain one column
    1242,  // subquery returns more than one row
    1248,  // derived table without alias
    1264,  // value out of range
    1265,  // data truncated
    1267,  // illegal mix of collations
    1270,  // illegal mix of collations
    1271,  // illegal mix of collations
    1292,  // truncated or incorrect value
    1300,  // invalid character string
    1305,  // function does not exist
    1318,  // wrong number of arguments
    1327,  // undeclared variable
    1364,  // field without default value
    1365,  // division by zero
    1366,  // incorrect value for a column
    1367,  // illegal value for a type
    1406,  // data too long
    1411,  // incorrect value for a function
    1451,  // a row still referenced
    1452,  // a reference to a row that does not exist
    1525,  // incorrect value
    1582,  // wrong number of arguments to a function
    1583,  // wrong arguments to a function
    1586,  // duplicate entry for a key
    1630,  // function does not exist
    1644,  // refused by a trigger
    1690,  // value out of range
    1969,  // the statement ran past the session's bound by itself
    3819,  // check constraint
    4025,  // check constraint
    4078,  // illegal types for an operation
};
