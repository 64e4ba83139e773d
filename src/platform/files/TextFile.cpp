#include "platform/files/TextFile.h"

#include "platform/files/Drive.h"
#include "platform/sys/Exceptions.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The system's messages for the codes a text file can meet.
AnsiString MessageOf(int code) {
  switch (code) {
    case 2: return "Arquivo não encontrado"_a;
    case 3: return "Caminho não encontrado"_a;
    case 5: return "Acesso ao arquivo negado"_a;
    case 100: return "Erro de leitura do disco"_a;
    case 101: return "Erro de gravação no disco"_a;
    case 103: return "Arquivo não aberto"_a;
    case 104: return "Arquivo não aberto para leitura"_a;
    case 105: return "Arquivo não aberto para gravação"_a;
    case kReadDenied: return "Acesso ao arquivo negado"_a;
    default: return "Erro de E/S "_a + IntToStr(code);
  }
}

int CodeOf(int error) {
  switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    default: return error;
  }
}

// Whether another process holds the open file for writing. A read lease is refused exactly then; it is
// let go at once. Where leases are not to be had (a file system without them, a file of another owner
// without the right to lease it), nothing is known.
TWriters WritersOf(int fd) {
  // A writer that opens the file in the instant the lease is held makes the kernel send SIGIO, which
  // would end the program: it is ignored, unless someone handles it already.
  static std::once_flag quietSigio;
  std::call_once(quietSigio, [] {
    struct sigaction current {};
    if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGIO, SIG_IGN);
  });
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return TWriters::None;
  }
  return errno == EAGAIN ? TWriters::Some : TWriters::Unknown;
}

// Whether the file's last line is complete: it ends in a line end.
bool EndsInLineEnd(int fd, off_t size) {
  char last = 0;
  return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && (last == '\n' || last == '\r');
}

TFileState StateOf(const struct statx &info) {
  return {info.stx_size, static_cast<long long>(info.stx_mtime.tv_sec) * 1000000000 + info.stx_mtime.tv_nsec};
}

// A share (network or FUSE) answers stat from its attribute cache for a second or more, and a read
// through the page cache stops at the size so cached: a file still growing would look still, and be
// read half. Attributes fetched from the share itself also renew the size the kernel reads up to (and
// drop the pages cached of a file whose size changed), so what follows reads the file whole up to the
// size measured. Local file systems keep no such cache: the flag costs nothing there.
bool FreshStat(int dir, const char *path, int flags, struct statx &info) {
  return ::statx(dir, path, flags | AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE | STATX_MTIME, &info) == 0;
}

TFileFacts FactsOf(int fd, const struct statx &info) {
  return {WritersOf(fd), EndsInLineEnd(fd, static_cast<off_t>(info.stx_size)), StateOf(info)};
}

}  // namespace

TextFile::~TextFile() {
  if (file_) std::fclose(file_);
}

void TextFile::Assign(const AnsiString &path) { path_ = path; }

AnsiString InOutMessage(int code) { return MessageOf(code); }

void TextFile::Fail(int code) const { throw EInOutError(MessageOf(code), code); }

void TextFile::Reset() {
  if (file_) Close();
  const auto host = HostPath(path_);
  std::error_code error;
  if (std::filesystem::is_directory(host, error)) Fail(5);
  file_ = std::fopen(host.c_str(), "rb");
  if (!file_) Fail(CodeOf(errno));
  reading_ = true;
}

TFileFacts TextFile::ResetNoWait() {
  if (file_) Close();
  const auto host = HostPath(path_);
  // Without blocking: a named pipe would hold the open until a writer comes.
  const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    struct stat link {};
    // A link whose target is missing, or that leads in a circle, is no file that will come.
    if ((error == ENOENT && ::lstat(host.c_str(), &link) == 0) || error == ELOOP) Fail(kNotAFile);
    Fail(error == EACCES || error == EPERM ? kReadDenied : CodeOf(error));
  }
  struct statx info {};
  int code = 0;
  if (!FreshStat(fd, "", AT_EMPTY_PATH, info)) {
    code = CodeOf(errno);
  } else if (!S_ISREG(info.stx_mode)) {
    code = kNotAFile;
  } else if (!(file_ = ::fdopen(fd, "rb"))) {
    code = CodeOf(errno);
  }
  if (code != 0) {
    ::close(fd);
    Fail(code);
  }
  reading_ = true;
  return FactsOf(fd, info);
}

void TextFile::Rewrite(TFileAccess access) {
  if (file_) Close();
  const int fd = CreateNewFile(HostPath(path_), access);
  if (fd < 0 || !(file_ = ::fdopen(fd, "wb"))) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    Fail(CodeOf(error));
  }
  reading_ = false;
}

void TextFile::Close() {
  if (!file_) Fail(103);
  const bool failed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed) Fail(101);
}

void TextFile::RequireOpen(bool reading) const {
  if (!file_) Fail(103);
  if (reading != reading_) Fail(reading ? 104 : 105);
}

AnsiString TextFile::ReadLine() {
  RequireOpen(true);
  AnsiString line;
  // Characters gather in a small buffer first: a line of megabytes is read at the speed of the disk.
  char chunk[4096];
  std::size_t used = 0;
  int c;
  // A text file is one thread's: no lock for each character.
  while ((c = getc_unlocked(file_)) != EOF) {
    if (c == '\n' || c == '\r') {
      if (c == '\r') {
        const int next = getc_unlocked(file_);
        if (next != '\n' && next != EOF) std::ungetc(next, file_);
      }
      return line.append(chunk, used);
    }
    if (line.size() + used == kMaxLineLength) Fail(kLineTooLong);
    chunk[used++] = static_cast<char>(c);
    if (used == sizeof chunk) {
      line.append(chunk, used);
      used = 0;
    }
  }
  if (std::ferror(file_)) Fail(100);
  return line.append(chunk, used);
}

std::uint64_t TextFile::Position() const {
  RequireOpen(true);
  const long position = std::ftell(file_);
  if (position < 0) Fail(100);
  return static_cast<std::uint64_t>(position);
}

std::string TextFile::ReadAt(std::uint64_t offset, std::size_t count) const {
  RequireOpen(true);
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(::fileno(file_), bytes.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(100);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

std::optional<TFileFacts> TextFile::Facts() const {
  RequireOpen(true);
  struct statx info {};
  if (!FreshStat(::fileno(file_), "", AT_EMPTY_PATH, info)) return std::nullopt;
  return FactsOf(::fileno(file_), info);
}

std::optional<TFileState> FreshStateOf(const std::filesystem::path &host) {
  struct statx info {};
  if (!FreshStat(AT_FDCWD, host.c_str(), 0, info) || !S_ISREG(info.stx_mode)) return std::nullopt;
  return StateOf(info);
}

void TextFile::Seek(std::uint64_t offset) {
  RequireOpen(true);
  if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) Fail(100);
}

TFileIdentity IdentityOf(const struct statx &info) {
  const long long born = (info.stx_mask & STATX_BTIME)
                             ? static_cast<long long>(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec
                             : 0;
  return {makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino, born};
}

TFileIdentity TextFile::Identity() const {
  if (!file_) Fail(103);
  struct statx info {};
  if (::statx(::fileno(file_), "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0) Fail(100);
  return IdentityOf(info);
}

std::uint64_t TextFile::Size() const {
  if (!file_) Fail(103);
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) Fail(100);
  return static_cast<std::uint64_t>(info.st_size);
}

bool TextFile::Eof() {
  RequireOpen(true);
  int c = std::getc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) Fail(100);
    return true;
  }
  std::ungetc(c, file_);
  return false;
}

void TextFile::Write(const AnsiString &text) {
  RequireOpen(false);
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(101);
}

void TextFile::WriteLine(const AnsiString &text) {
  Write(text);
  Write("\r\n");
}
