#pragma once
// How a failed tick weighs on the file in hand. Only the file's own faults count towards setting it
// aside: the server refusing a statement for its text or its values (a table other than the five
// included, missing or beyond the account's rights), a command line the program cannot use, or a file
// this program may not read. Everything else (the link, the local file system, RETORNO, locks, rights
// on the five, a read-only or full server, a missing table of the five, a code not on the list) is
// retried without end.

#include <exception>

class EDatabaseError;

enum class TFailureWeight {
  None,    // not the file's fault: retried, never counted
  Counts,  // the file's own fault: towards the bound of failures in a row
  AtOnce,  // the entry is no file to read (a folder, a pipe, a device, a dangling link) or its line has no end
};

TFailureWeight WeighFailure(std::exception_ptr failure);
// The same for the tick's failure, where the tick's last statement may be an XA statement of its own
// (xaSent): a failed XA statement is the server's affair (a lock, a session that still holds the id),
// never the file's.
TFailureWeight WeighTickFailure(std::exception_ptr failure, bool xaSent);
// Whether the data-update file in progress stays open after the tick's failure: it does when the
// server refused its statement for a cause not the file's own (tried again, the file not read afresh).
bool KeepsUpdateFile(std::exception_ptr failure, bool xaSent);
// The server refused the statement for its text or its values.
bool FileOwnFault(const EDatabaseError &error);
// The link to the server is lost (by its number, or as the database layer saw it), as against the
// server refusing the statement.
bool LinkLost(const EDatabaseError &error);
// The link to the server failed: the connection is dropped and the next tick connects again.
bool LinkFailure(std::exception_ptr failure);
// The server refused a statement, whatever the cause; the link stands.
bool ServerFailure(std::exception_ptr failure);
