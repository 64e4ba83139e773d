#pragma once
// The project's background pictures laid out on a test's drive C: under the design's names.

#include "support/TempDrive.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

inline void LayOutBackgroundPictures(const TempDrive &drive) {
  const auto data = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
  for (const char *name : {"orvalix.bmp", "fundo2.bmp"}) {
    std::ifstream in(data / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty()) << (data / name);
    drive.WriteFile(AnsiString("C:\\Orvalix\\") + name, bytes);
  }
}
