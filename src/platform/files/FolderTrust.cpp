/*
 * Walks a path one component at a time with lstat, first as written (absolute and normalized) and
 * then with its links resolved. It stops at the first entry owned by an account other than this
 * one and root, or writable by all outside a sticky folder.
 */
#include "platform/files/FolderTrust.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TUntrusted Check(const fs::path &way) {
  const uid_t self = ::geteuid();
  fs::path entry;
  for (const fs::path &part : way) {
    entry /= part;
    struct stat info {};
    // A missing entry ends the walk with nothing found.
    if (::lstat(entry.c_str(), &info) != 0) break;
    if (info.st_uid != self && info.st_uid != 0) return {TUntrusted::OtherOwner, entry, info.st_uid};
    // A link's own mode means nothing.
    const bool openToAll = (info.st_mode & S_IWOTH) && !(S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX));
    if (!S_ISLNK(info.st_mode) && openToAll) return {TUntrusted::WritableByAll, entry, info.st_uid};
  }
  return {};
}

}  // namespace

TUntrusted UntrustedOnTheWay(const fs::path &path) {
  std::error_code error;
  const fs::path written = fs::absolute(path, error).lexically_normal();
  if (TUntrusted found = Check(written); found.Why != TUntrusted::None) return found;
  const fs::path resolved = fs::weakly_canonical(written, error);
  return error ? TUntrusted{} : Check(resolved);
}
