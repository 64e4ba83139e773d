#pragma once
// A drive C: of its own for one test, removed afterwards.

#include "platform/ansi/AnsiString.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  std::filesystem::path Root() const;
  // The host path of a Windows path on this drive.
  std::filesystem::path Host(const AnsiString &windowsPath) const;
  // Writes bytes as they stand into a Windows path, creating its folders.
  void WriteFile(const AnsiString &windowsPath, const std::string &bytes) const;
  std::string ReadFile(const AnsiString &windowsPath) const;
  // Entries of every kind a command folder may hold, in C:\ : still.txt (whole), written.txt (held open
  // by the writer given back), denied.txt (no one may read it), a folder, a named pipe, a dangling link
  // and a link to a device.
  std::ofstream LayOutEntriesOfEveryKind() const;

 private:
  QTemporaryDir dir_;
};
