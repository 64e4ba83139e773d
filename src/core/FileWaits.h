#pragma once
// When a command file waits: it is read only once it is whole. No writer may hold it; and unless its
// writer is known to have closed it (the folder watch saw it do so) with its last line ended, it must
// have stood still a full second as its observer saw it. A writer on a network share holds no local
// handle, and a file's time is no guide (a clock may be set wrong): there only the standing still
// tells. The platform reports the facts; this file decides.

#include "platform/files/TextFile.h"

#include <vector>

bool FileWaits(const TFileFacts &facts, bool closedByWriter, const TStillness &stoodStill);

// Opens a delivered file for reading, as Windows opens it: refused with kFileInUse while it waits,
// the file then closed; the platform's own refusals (kNotAFile, kReadDenied...) as they come.
void ResetSettled(TextFile &file, bool closedByWriter, const TStillness &stoodStill);
// The same test on the file open for reading, now; a file whose state cannot be fetched waits.
bool Settled(const TextFile &file, bool closedByWriter, const TStillness &stoodStill);

// The statement just read (lines; statement false for a line that is none) reaches the end of the open
// file: it is sent as it stands when its line has its end and the statement its ";"; otherwise only
// once it stood still a full second with no writer holding it, whoever closed it last.
bool LastStatementWaits(const TextFile &file, bool statement, const std::vector<AnsiString> &lines,
                        const TStillness &stoodStill);
