#include "core/FailureWeight.h"

#include "core/ServerErrors.h"
#include "platform/ansi/AnsiString.h"
#include "platform/files/TextFile.h"
#include "platform/sys/Exceptions.h"

#include <algorithm>

namespace {

// The table a server's message names, without its database: "Table 'quendara.dadosx' doesn't exist",
// "... for table `mysql`.`user`", "... for column 'c' in table 'user'"; empty when it names none.
AnsiString TableNamed(const AnsiString &message) {
  std::size_t at = message.rfind(" in table ");
  if (at != AnsiString::npos) {
    at += 10;
  } else if (at = message.find(" for table "); at != AnsiString::npos) {
    at += 11;
  } else if (at = message.find("Table "); at != AnsiString::npos) {
    at += 6;
  } else {
    return {};
  }
  // One quoted name, or a database's and a table's joined by a dot.
  AnsiString table;
  while (at < message.size() && (message[at] == '\'' || message[at] == '`')) {
    const std::size_t close = message.find(message[at], at + 1);
    if (close == AnsiString::npos) break;
    table = message.substr(at + 1, close - at - 1);
    at = close + 1;
    if (at >= message.size() || message[at] != '.') break;
    ++at;
  }
  if (const std::size_t dot = table.rfind('.'); dot != AnsiString::npos) table = table.substr(dot + 1);
  return table;
}

// The five tables the program expects: one of them missing, or refused to the account, is the
// server's fault, not the file's.
bool OneOfTheFive(const AnsiString &table) {
  for (const char *known : {"clientes", "dados", "empresas", "grupos", "setores"})
    if (SameText(table, known)) return true;
  return false;
}

}  // namespace

bool LinkLost(const EDatabaseError &error) { return error.LinkLost || LinkLostCode(error.ErrorCode); }

bool FileOwnFault(const EDatabaseError &error) {
  if (LinkLost(error)) return false;
  if (error.ErrorCode == kNoSuchTable) return !OneOfTheFive(TableNamed(error.Message));
  // Another table beyond the account's rights (the server's own, another database's) is as much the
  // statement's choice as one that does not exist; a refusal that names no table stays the server's.
  if (error.ErrorCode == kTableAccessDenied || error.ErrorCode == kColumnAccessDenied) {
    const AnsiString table = TableNamed(error.Message);
    return !table.empty() && !OneOfTheFive(table);
  }
  return std::find(kFileFaults.begin(), kFileFaults.end(), error.ErrorCode) != kFileFaults.end();
}

TFailureWeight WeighFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EDatabaseError &e) {
    return FileOwnFault(e) ? TFailureWeight::Counts : TFailureWeight::None;
  } catch (const EStringListError &) {
    return TFailureWeight::Counts;  // a command line with fewer parameters than its command reads
  } catch (const EInOutError &e) {
    if (e.ErrorCode == kNotAFile || e.ErrorCode == kLineTooLong) return TFailureWeight::AtOnce;
    if (e.ErrorCode == kReadDenied) return TFailureWeight::Counts;
  } catch (...) {
    // Anything else (the link, the local file system, a fault of the program) is not the file's.
  }
  return TFailureWeight::None;
}

TFailureWeight WeighTickFailure(std::exception_ptr failure, bool xaSent) {
  if (xaSent && ServerFailure(failure)) return TFailureWeight::None;
  return WeighFailure(failure);
}

bool KeepsUpdateFile(std::exception_ptr failure, bool xaSent) {
  return ServerFailure(failure) && WeighTickFailure(failure, xaSent) == TFailureWeight::None;
}

bool LinkFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EDatabaseError &e) {
    return LinkLost(e);
  } catch (...) {
    return false;
  }
}

bool ServerFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EDatabaseError &e) {
    return !LinkLost(e);
  } catch (...) {
    return false;
  }
}
