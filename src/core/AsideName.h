#pragma once
// The name a command file is set aside under: its own with a suffix (".ERR", ".2.ERR"...), its end cut
// by whole characters where the host name would pass the file system's 255 bytes, so that a name that
// fills the bound can be set aside all the same. The same name and suffix always give the same name.

#include "platform/ansi/AnsiString.h"

AnsiString AsideName(const AnsiString &name, const AnsiString &suffix);
