#pragma once
// When a command file worked through is deleted, and when a file is brought back. Only the file that
// was read goes, as large as it was read: it is moved to a hidden name first (".NAME.apagando", which
// no mask of the queue finds), so that a file a writer puts under its name meanwhile is never the one
// deleted. Another file, or the same one grown, goes back under its name, never replacing a file that
// came there meanwhile: then it stays hidden (Hidden), and a later tick brings it back once the name
// is free. A name too long for the hidden one is compared and deleted where it stands.

#include "platform/ansi/AnsiString.h"
#include "platform/files/TextFile.h"

#include <cstdint>
#include <string>

enum class TDeleteOutcome { Deleted, Replaced, Grown, Failed, Hidden };
TDeleteOutcome DeleteFileIfSame(const AnsiString &path, const TFileIdentity &identity, std::uintmax_t size);
// Moves a file left under a hidden name of DeleteFileIfSame's back under its name in folder, unless a
// file stands there; gives the name when it did, else empty.
AnsiString BringBackHidden(const AnsiString &folder, const std::string &hostName);
// The journal's line for a file worked through that stays hidden (Hidden).
void JournalHidden(const AnsiString &name);
