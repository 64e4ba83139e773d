#include "platform/files/RootLock.h"

#include "platform/files/Drive.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file, never through a link (one standing there is removed), and the account's alone: an
// account that could open it could hold the lock and keep the program from starting.
int OpenLockFile(const std::string &path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0 || errno != ELOOP) return fd;
    ::unlink(path.c_str());
  }
  return -1;
}

}  // namespace

TRootLock LockRootFolder(std::string &error) {
  const std::filesystem::path root = RootFolder();
  CreateRootFolder();
  const std::string path = (root / "orvalix.lock").string();
  const int fd = OpenLockFile(path);
  // A lock file of an earlier version was readable by all.
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || ((info.st_mode & 077) && ::fchmod(fd, 0600) != 0)) {
    error = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return TRootLock::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return TRootLock::Taken;  // kept open for the process's life
  const int code = errno;
  ::close(fd);
  if (code == EWOULDBLOCK) return TRootLock::HeldElsewhere;
  error = path + ": " + std::strerror(code);
  return TRootLock::Unavailable;
}
