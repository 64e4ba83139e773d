/*
 * Tests the stored-text scramble and the loader of the local configuration. UnscrambleText takes
 * the first character as a key digit and lowers each later byte by three times that key, modulo
 * 256. ScrambleText and the compile-time ScrambleAtBuild write that form. LoadLocalConfig reads
 * the second line of C:\WINDOWS\orvalix.cfg through UnscrambleText, trims it, and pads it with
 * leading zeros to six characters.
 */
#include "core/BuildScramble.h"
#include "core/LocalConfig.h"
#include "platform/sys/Exceptions.h"
#include "support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Worked: "1DEF" has key 1, so each byte drops by 3 and D becomes A. "9" followed by byte 20 gives
// 20 minus 27, which wraps to 249. A first character that is not a digit shifts nothing but is
// still dropped, as "xabc" and "-abc" show.
TEST(UnscrambleText, LowersEachCharacterByThreeTimesTheKey) {
  struct {
    AnsiString stored;
    AnsiString value;
  } cases[] = {
      {"1DEF", "ABC"}, {"0abc", "abc"}, {"xabc", "abc"}, {"5", ""},          {"", ""},
      {"175", "42"},   {"0123", "123"}, {" abc", "abc"}, {"-abc", "abc"},    {"+abc", "abc"},
      {AnsiString("9") + char(20), AnsiString(1, char(249))},                // wraps round the byte
      {AnsiString("3") + char(0) + char(8), AnsiString() + char(247) + char(255)},
  };
  for (const auto &c : cases) EXPECT_EQ(UnscrambleText(c.stored), c.value) << c.stored;
}

TEST(UnscrambleText, ReadsBackWhatScrambleTextWrote) {
  // Covers every key digit over all 256 byte values, so each wrap past either end of the byte must
  // round-trip.
  for (int key = 0; key <= 9; ++key) {
    AnsiString value;
    for (int code = 0; code < 256; ++code) value += static_cast<char>(code);
    EXPECT_EQ(UnscrambleText(ScrambleText(value, key)), value) << key;
  }
}

// The build options' account: the compiler's scramble is ScrambleText's, the demo's account gives the
// constants the program always kept, and bytes above 127 wrap round (key 9 adds 27 to each byte).
TEST(ScrambleAtBuild, StoresWhatScrambleTextStoresAndUnscrambleTextReadsBack) {
  // constexpr makes these computed at compile time. The first stored byte is the key digit,
  // recovered below by subtracting '0'.
  constexpr auto password = ScrambleAtBuild("Qd7vRx2k", 4);
  constexpr auto user = ScrambleAtBuild("orvalix", 6);
  constexpr auto wrapped = ScrambleAtBuild("\xfa\xff ;\"\\", 9);
  struct {
    AnsiString stored, value, design;
  } cases[] = {
      {AnsiString(password.data(), password.size()), "Qd7vRx2k", "4]pC\x82^\x84>w"},
      {AnsiString(user.data(), user.size()), "orvalix", "6\x81\x84\x88s~{\x8a"},
      {AnsiString(wrapped.data(), wrapped.size()), "\xfa\xff ;\"\\", "9\x15\x1A;V=w"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.stored, ScrambleText(c.value, c.stored[0] - '0')) << c.value;
    EXPECT_EQ(UnscrambleText(c.stored), c.value);
    // The fixed bytes pin the stored form itself, so a scramble change that still round-trips
    // would fail here.
    EXPECT_EQ(c.stored, c.design);
  }
}

class LoadLocalConfigTest : public ::testing::Test {
 protected:
  void WriteConfig(const std::string &bytes) { drive.WriteFile("C:\\WINDOWS\\orvalix.cfg", bytes); }
  TempDrive drive;
};

// A missing file yields the empty text rather than padded zeros, and a repeated call gives the
// same.
TEST_F(LoadLocalConfigTest, MissingFileGivesTheEmptyTextEveryTime) {
  EXPECT_EQ(LoadLocalConfig(), "");
  EXPECT_EQ(LoadLocalConfig(), "");
}

// Worked: "175" has key 1, and "75" lowered by 3 is "42", padded to "000042". "0  42 " trims to
// "42". A seven-digit value is kept whole, not cut to six. A missing or empty second line gives
// "000000". Lines may end in CRLF, LF or CR alone.
TEST_F(LoadLocalConfigTest, SecondLineUnscrambledTrimmedAndPadded) {
  struct {
    std::string file;
    AnsiString member;
  } cases[] = {
      {"first\r\n175\r\nthird\r\n", "000042"},
      {"first\n0123\n", "000123"},
      {"first\r01234567\r", "1234567"},
      {"first\r\n0  42 \r\n", "000042"},
      {"only one line", "000000"},
      {"first\r\n\r\nthird", "000000"},
      {"", "000000"},
      {"first\r\n175", "000042"},  // no line break after the last line
  };
  for (const auto &c : cases) {
    WriteConfig(c.file);
    EXPECT_EQ(LoadLocalConfig(), c.member) << c.file;
  }
}

// Nothing is cached between calls, so the second call reads the rewritten file.
TEST_F(LoadLocalConfigTest, ReplacedFileTakesEffectAtTheNextCall) {
  WriteConfig("x\r\n175\r\n");
  EXPECT_EQ(LoadLocalConfig(), "000042");
  WriteConfig("x\r\n" + ScrambleText("7", 4) + "\r\n");
  EXPECT_EQ(LoadLocalConfig(), "000007");
}

TEST_F(LoadLocalConfigTest, BinaryGarbageAndHugeLinesAreReadSafely) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
  WriteConfig(garbage);
  EXPECT_NO_THROW(LoadLocalConfig());
  // The second line is key 0 followed by 2 MiB of nines, so it comes back unchanged and unpadded
  // even after a 3 MiB first line.
  WriteConfig(std::string(3 << 20, 'a') + "\n0" + std::string(2 << 20, '9') + "\n");
  EXPECT_EQ(LoadLocalConfig(), AnsiString(2 << 20, '9'));
}

}  // namespace
