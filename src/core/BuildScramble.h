#pragma once
// ScrambleText's form, worked out by the compiler: a build option's text enters the program only as it
// is stored.

#include <array>
#include <cstddef>

template <std::size_t N>
consteval std::array<char, N> ScrambleAtBuild(const char (&text)[N], int key) {
  std::array<char, N> stored{};  // the key digit, then the N - 1 characters without the closing zero
  stored[0] = static_cast<char>('0' + key % 10);
  for (std::size_t i = 0; i + 1 < N; ++i)
    stored[i + 1] = static_cast<char>((static_cast<unsigned char>(text[i]) + 3 * (key % 10)) % 256);
  return stored;
}
