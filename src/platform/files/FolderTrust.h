#pragma once
// Whether another account could change what the program finds at a path: an entry on the way to it (a
// folder above it, a link, the entry itself), as written and as its links resolve, that belongs to an
// account other than this program's own or the administrator's, or that every account may write
// (a folder with the sticky bit excepted: there no one removes or renames another's entries).

#include <filesystem>
#include <sys/types.h>

struct TUntrusted {
  enum TWhy { None, OtherOwner, WritableByAll } Why = None;
  std::filesystem::path Entry;
  uid_t Owner = 0;
};

// The first such entry; Why None when there is none. The way ends at the first entry missing.
TUntrusted UntrustedOnTheWay(const std::filesystem::path &path);
