#include "support/TempDrive.h"

#include "platform/files/Drive.h"

#include <fstream>
#include <sys/stat.h>
#include <sstream>

TempDrive::TempDrive() {
  std::filesystem::create_directories(Root() / "c");
  SetRootFolderForTesting(Root());
}

TempDrive::~TempDrive() { SetRootFolderForTesting({}); }

std::filesystem::path TempDrive::Root() const { return dir_.path().toStdString(); }

std::filesystem::path TempDrive::Host(const AnsiString &windowsPath) const { return HostPath(windowsPath); }

void TempDrive::WriteFile(const AnsiString &windowsPath, const std::string &bytes) const {
  const auto host = Host(windowsPath);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << bytes;
}

std::string TempDrive::ReadFile(const AnsiString &windowsPath) const {
  std::ifstream in(Host(windowsPath), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::ofstream TempDrive::LayOutEntriesOfEveryKind() const {
  const std::filesystem::path folder = Root() / "c";
  WriteFile("C:\\still.txt", "line\r\n");
  // Holds only "li": the writer given back appends to this file, so a test can finish the line
  // while the file is still held open.
  WriteFile("C:\\written.txt", "li");
  WriteFile("C:\\denied.txt", "line\r\n");
  // Clears every permission bit, so the file can no longer be opened for reading.
  std::filesystem::permissions(folder / "denied.txt", std::filesystem::perms::none);
  std::filesystem::create_directory(folder / "folder");
  ::mkfifo((folder / "pipe").c_str(), 0600);
  // The link points at "missing", which is never created, so it dangles.
  std::filesystem::create_symlink(folder / "missing", folder / "dangling");
  std::filesystem::create_symlink("/dev/zero", folder / "zero");
  return std::ofstream(folder / "written.txt", std::ios::app);
}
