#pragma once
// The files the program writes are its own. A name is always created new and exclusively, never through a
// link and never into a file that stood there: what stood under the name (a stale file, a link) is
// removed first, only the name, so that a link's target stays as it was.

#include <filesystem>
#include <string_view>

// Who may read what the program creates. Its own state is the account's alone (0600, whatever the
// umask). The rest takes the root folder's own permission bits, less the umask: in a root of 0700 (as
// the program creates it) all stays private; one its administrator made for a group shares with it.
enum class TFileAccess { Private, Shared };

// A new file at path, open for writing: its descriptor, or -1 with errno set (EISDIR for a folder).
int CreateNewFile(const std::filesystem::path &path, TFileAccess access);
// A new folder at path (one level): 0, or the errno of the failure (EEXIST where something stands).
int CreateNewFolder(const std::filesystem::path &path, TFileAccess access);

// Replaces the file at path with bytes as a whole: written under a temporary name beside it (path plus
// ".new"), created as above, then renamed over path, so that a stop in between leaves the old file or
// the new one. A durable write is on the disk, the file and the folder's entry, when it returns.
// 0, or the errno of the failure; the temporary name is gone either way.
int WriteWholeFile(const std::filesystem::path &path, std::string_view bytes, TFileAccess access, bool durable);
