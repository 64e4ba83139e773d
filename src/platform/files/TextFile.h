#pragma once
// The class library's text file: lines read with CR LF, LF or CR ends, written with CR LF.
// Every failure raises EInOutError with the system's error code.

#include "platform/ansi/AnsiString.h"
#include "platform/files/NewFile.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

// Which file an open text file is, whatever name it has now: its device and inode, and its birth (ns
// since the epoch; 0 where the file system keeps none), which tells a file from a later one that was
// given the number of a deleted one.
struct TFileIdentity {
  unsigned long long Device = 0, Inode = 0;
  long long Born = 0;
  bool operator==(const TFileIdentity &) const = default;
};
struct statx;
TFileIdentity IdentityOf(const struct statx &info);

// What a change of a file shows in: its size and its modification time (ns since the epoch).
struct TFileState {
  std::uint64_t Size = 0;
  long long Modified = 0;
  bool operator==(const TFileState &) const = default;
};
// How long a file in the state given has stood still, as its observer saw it (zero for a state not
// seen before).
using TStillness = std::function<std::chrono::steady_clock::duration(const TFileState &)>;
// The state of the regular file at a host path (a link followed), fetched from its file system, not
// from a share's attribute cache; none when there is no such file.
std::optional<TFileState> FreshStateOf(const std::filesystem::path &host);

// Whether another process holds a file open for writing; unknown where the file system cannot tell
// (no leases there, or a file of another owner without the right to lease it).
enum class TWriters { None, Some, Unknown };
// What an open file shows now of its being written: its writers, whether its last byte is a line end,
// and its size and time (fetched past a share's attribute cache).
struct TFileFacts {
  TWriters Writers = TWriters::Unknown;
  bool LineEnded = false;
  TFileState State;
  bool operator==(const TFileFacts &) const = default;
};

// Codes of the failures of ResetNoWait and ReadLine, as Windows numbers the nearest of its own.
constexpr int kFileInUse = 32;     // a file still being written, for whoever refuses to read it yet
constexpr int kReadDenied = 1314;  // this program may not open it for reading
constexpr int kNotAFile = 1920;    // a folder, pipe, device, socket or dangling link
constexpr int kLineTooLong = 223;  // a line longer than kMaxLineLength
constexpr std::size_t kMaxLineLength = 16 * 1024 * 1024;

// The system's message for a text file's failure code.
AnsiString InOutMessage(int code);

class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile &) = delete;
  TextFile &operator=(const TextFile &) = delete;

  void Assign(const AnsiString &path);
  void Reset();    // open for reading
  // Open for reading a file that another program delivers, without blocking (a named pipe would hold
  // the open until a writer comes), its size and time fetched past a share's attribute cache so that
  // it is then read whole up to that size: only a regular file opens (kNotAFile otherwise, a dangling
  // or circular link too), one this program may not read fails with kReadDenied. Gives what it shows
  // as opened.
  TFileFacts ResetNoWait();
  // Of the file open for reading, now; none when its state cannot be fetched.
  std::optional<TFileFacts> Facts() const;
  // Open for writing a file created new (see NewFile.h): what stood under the name is removed first.
  void Rewrite(TFileAccess access = TFileAccess::Shared);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  AnsiString ReadLine();  // at the end of the file, the empty text; kLineTooLong past the bound
  bool Eof();
  // Of a file open for reading: the bytes read so far, the bytes of a stretch of it (read where they
  // stand, the next line unmoved; fewer at the end of the file), and the file itself.
  std::uint64_t Position() const;
  std::string ReadAt(std::uint64_t offset, std::size_t count) const;
  TFileIdentity Identity() const;
  std::uint64_t Size() const;  // of the file open, now
  void Seek(std::uint64_t offset);  // of a file open for reading; what was appended since is read
  void Write(const AnsiString &text);
  void WriteLine(const AnsiString &text);

 private:
  void RequireOpen(bool reading) const;
  [[noreturn]] void Fail(int code) const;

  AnsiString path_;
  std::FILE *file_ = nullptr;
  bool reading_ = false;
};

// The class library's names for the same operations.
inline void AssignFile(TextFile &f, const AnsiString &path) { f.Assign(path); }
inline void Reset(TextFile &f) { f.Reset(); }
inline void Rewrite(TextFile &f, TFileAccess access = TFileAccess::Shared) { f.Rewrite(access); }
inline void CloseFile(TextFile &f) { f.Close(); }
inline void Readln(TextFile &f, AnsiString &line) { line = f.ReadLine(); }
inline void Writeln(TextFile &f, const AnsiString &line) { f.WriteLine(line); }
inline bool Eof(TextFile &f) { return f.Eof(); }
