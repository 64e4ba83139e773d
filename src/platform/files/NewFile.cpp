/*
 * Creates the program's files and folders with modes derived from the access kind, and replaces
 * whole files by writing a sibling ".new" and renaming it over the target. CreateNewFile first
 * removes whatever stands at the name, then opens it exclusively without following a link.
 * WriteWholeFile builds on CreateNewFile, optionally syncing the file and its parent folder.
 */
#include "platform/files/NewFile.h"

#include "platform/files/Drive.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The mode asked of the system, which takes the umask from it.
mode_t ModeFor(TFileAccess access, bool folder) {
  const mode_t all = folder ? 0777 : 0666;
  // Private keeps only the owner's bits: 0666 & 0700 = 0600 for a file, 0700 for a folder.
  if (access == TFileAccess::Private) return all & 0700;
  struct stat root {};
  // When the root cannot be examined, the full 0666 or 0777 is asked for, and only the umask
  // narrows it.
  if (::stat(RootFolder().c_str(), &root) != 0) return all;
  // For a root of 0750, a shared file asks for 0666 & 0750 = 0640.
  return all & root.st_mode & 0777;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A write interrupted by a signal is retried, and a short write loops on the remaining bytes.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int SyncFolder(const fs::path &folder) {
  // The parent of a bare file name is empty, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

int CreateNewFile(const fs::path &path, TFileAccess access) {
  ::unlink(path.c_str());
  const mode_t mode = ModeFor(access, false);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) {
    const int error = errno;
    struct stat info {};
    // The unlink above cannot remove a folder, so O_EXCL then fails with EEXIST; that case is
    // reported as EISDIR.
    errno = error == EEXIST && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? EISDIR : error;
    return -1;
  }
  // The umask can take bits from the mode asked of open (umask 0277 gives 0400), so fchmod sets
  // exactly 0600.
  if (access == TFileAccess::Private && ::fchmod(fd, mode) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

int CreateNewFolder(const fs::path &path, TFileAccess access) {
  const mode_t mode = ModeFor(access, true);
  if (::mkdir(path.c_str(), mode) != 0) return errno;
  if (access == TFileAccess::Private && ::chmod(path.c_str(), mode) != 0) return errno;
  return 0;
}

int WriteWholeFile(const fs::path &path, std::string_view bytes, TFileAccess access, bool durable) {
  const fs::path temporary = path.string() + ".new";
  const int fd = CreateNewFile(temporary, access);
  if (fd < 0) return errno;
  bool written = WriteAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
  int error = written ? 0 : errno;
  // Close can report a deferred write error. Only the first error found is returned.
  if (::close(fd) != 0 && written) written = false, error = errno;
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) written = false, error = errno;
  if (!written) {
    ::unlink(temporary.c_str());
    return error;
  }
  // Syncing the folder makes the rename's new entry durable, not just the file's bytes.
  return durable ? SyncFolder(path.parent_path()) : 0;
}
