/*
 * Implements the program's Windows-style file calls on the host. Each one turns a Windows path
 * into a host path through HostPath and then calls the filesystem library or POSIX, reporting
 * failure as false, 0 or -1 instead of throwing. Renames never replace a target: RenameHost serves
 * program paths and RenameNoReplace serves host paths, and a test switch can force the latter's
 * fallbacks. FindEntries lists a folder with readdir, filtering by mask and attributes.
 */
#include "platform/files/FileSystem.h"

#include "platform/files/Drive.h"
#include "platform/files/NewFile.h"
#include "platform/files/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

bool FileExists(const AnsiString &path) {
  std::error_code error;
  // The error overload makes a missing or unreachable path read as false instead of throwing.
  return fs::is_regular_file(HostPath(path), error);
}

bool DirectoryExists(const AnsiString &path) {
  std::error_code error;
  return fs::is_directory(HostPath(path), error);
}

bool CreateDir(const AnsiString &path) { return CreateNewFolder(HostPath(path), TFileAccess::Shared) == 0; }

bool DeleteFile(const AnsiString &path) {
  const fs::path host = HostPath(path);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(host, error);
  // Folders are refused; a link is removed itself, never the entry it points at.
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) return false;
  return fs::remove(host, error) && !error;
}

namespace {

bool RenameHost(const fs::path &from, const fs::path &to) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(from, error))) return false;
  // A target of another case but the same name is the same entry on Windows: a rename of case only.
  if (fs::exists(fs::symlink_status(to, error)) && !fs::equivalent(from, to, error)) return false;
  fs::rename(from, to, error);
  return !error;
}

}  // namespace

bool RenameFile(const AnsiString &oldPath, const AnsiString &newPath) {
  return RenameHost(HostPath(oldPath), HostPath(newPath));
}

bool RenameFileIn(const AnsiString &folder, const AnsiString &oldName, const AnsiString &newName) {
  const fs::path host = HostPath(folder);
  return RenameHost(host / ToHostName(oldName), host / ToHostName(newName));
}

bool EntryExistsIn(const AnsiString &folder, const AnsiString &name) {
  std::error_code error;
  return fs::exists(fs::symlink_status(HostPath(folder) / ToHostName(name), error));
}

namespace {

bool refuseNoReplace = false;  // as NFS and FUSE shares do

}  // namespace

int RenameNoReplace(const fs::path &from, const fs::path &to, bool ownTarget) {
  if (!refuseNoReplace) {
    // With RENAME_NOREPLACE an existing target gives EEXIST; only EINVAL, the file system refusing
    // the flag, falls through to the ways below.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
  }
  if (ownTarget) {
    struct stat info {};
    // lstat sees a dangling link as present, so that too gives EEXIST.
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  // link fails with EEXIST when anything stands at the target, so nothing is replaced; the old
  // name is then unlinked without checking the result.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

void RefuseNoReplaceForTesting(bool refuse) { refuseNoReplace = refuse; }

int StatHost(const fs::path &host, THostFile &file) {
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0) return errno;
  // stat follows links, so device, inode and size are those of the target.
  file = {info.st_dev, info.st_ino, static_cast<std::uintmax_t>(info.st_size)};
  return 0;
}

bool UnlinkHost(const fs::path &host) { return ::unlink(host.c_str()) == 0; }

bool FlushFileBuffers(const AnsiString &path) {
  const int fd = ::open(HostPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Opening read-only lets a folder be flushed too, as a folder cannot be opened for writing.
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  return flushed;
}

std::uintmax_t FileSize(const AnsiString &path) {
  std::error_code error;
  auto size = fs::file_size(HostPath(path), error);
  return error ? 0 : size;
}

long long FileAge(const AnsiString &path) {
  struct stat info {};
  if (::stat(HostPath(path).c_str(), &info) != 0) return -1;
  // Seconds and nanoseconds become milliseconds: 12 s and 345678901 ns give 12345.
  return static_cast<long long>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

TFileIdentity FileIdentity(const AnsiString &path) {
  struct statx info {};
  // Asks statx for the inode and birth time; a failing call gives a value-initialized identity.
  if (::statx(AT_FDCWD, HostPath(path).c_str(), 0, STATX_INO | STATX_BTIME, &info) != 0) return {};
  return IdentityOf(info);
}

std::vector<TSearchRec> FindEntries(const AnsiString &mask, int attr) {
  std::vector<TSearchRec> found;
  const std::size_t cut = mask.find_last_of("\\/");
  // The folder keeps its trailing separator: "C:\q\*.txt" splits into "C:\q\" and "*.txt"; with no
  // separator, the whole mask is the pattern in the current folder.
  const AnsiString folder = cut == AnsiString::npos ? AnsiString() : mask.substr(0, cut + 1);
  const AnsiString pattern = cut == AnsiString::npos ? mask : mask.substr(cut + 1);
  const fs::path host = folder.empty() ? fs::current_path() : HostPath(folder);
  const bool withFolders = (attr & faDirectory) != 0;
  // The directory is read as it stands, without a status call per entry: a folder queue of thousands of
  // files is listed at every tick of the batch.
  DIR *dir = ::opendir(host.c_str());
  if (!dir) return found;
  if (withFolders) {
    for (const char *dots : {".", ".."})
      if (MatchesMask(dots, pattern)) found.push_back({dots, faDirectory});
  }
  while (const dirent *raw = ::readdir(dir)) {
    const std::string_view hostName = raw->d_name;
    if (hostName == "." || hostName == "..") continue;
    const AnsiString name = FromHostName(hostName);
    if (!MatchesMask(name, pattern)) continue;
    bool isFolder = raw->d_type == DT_DIR;
    // stat is called only where d_type gives no answer or names a link, following the link; a
    // broken link counts as a file.
    if (raw->d_type == DT_UNKNOWN || raw->d_type == DT_LNK) {
      struct stat info {};
      isFolder = ::stat((host / std::string(hostName)).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    if (isFolder && !withFolders) continue;
    TSearchRec entry;
    entry.Name = name;
    entry.Attr = isFolder ? faDirectory : faArchive;
    // Dot names count as hidden: they are left out unless attr has faHidden, and are marked so
    // otherwise.
    if (!name.empty() && name[0] == '.') {
      if (!(attr & faHidden)) continue;
      entry.Attr |= faHidden;
    }
    found.push_back(entry);
  }
  ::closedir(dir);
  return found;
}

unsigned GetWindowsDirectoryA(char *buffer, unsigned size) {
  static const char kWindows[] = "C:\\WINDOWS";
  const unsigned length = sizeof kWindows - 1;
  // The size counts the terminator: with 11 bytes, "C:\WINDOWS" and its zero are copied and 10 is
  // returned; a smaller buffer gets 11 back.
  if (buffer == nullptr || size < length + 1) return length + 1;
  std::memcpy(buffer, kWindows, length + 1);
  return length;
}
