/*
 * Checks the ANSI escape sequences that platform::ansi builds: the foreground and background code
 * for each of the 16 console colour values, the colour sequence for an attribute, cursor
 * positions, and the reset and clear strings. The two tables hold the expected codes, indexed by
 * colour value, and the per-attribute test builds its expected text from them.
 */
#include "platform/ansi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace ansi = platform::ansi;

// Console colour value (1 blue, 2 green, 4 red, 8 intensity) -> ANSI code.
const int kForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                             90, 94, 92, 96, 91, 95, 93, 97};
const int kBackground[16] = {40,  44,  42,  46,  41,  45,  43,  47,
                             100, 104, 102, 106, 101, 105, 103, 107};

TEST(AnsiTest, ForegroundAndBackgroundCodesOfEveryColour) {
  for (unsigned v = 0; v < 16; ++v) {
    EXPECT_EQ(kForeground[v], ansi::foregroundCode(v)) << v;
    EXPECT_EQ(kBackground[v], ansi::backgroundCode(v)) << v;
  }
}

// Formats into a buffer of kLongest bytes and checks that the returned length stays within it
// before the string is built from those bytes.
std::string colours(uint16_t attribute) {
  char out[ansi::kLongest];
  size_t n = ansi::formatColours(attribute, out);
  EXPECT_LE(n, sizeof out);
  return std::string(out, n);
}

// The last case, 0xA1CF, must give the same sequence as 0xCF.
TEST(AnsiTest, ExactColourSequences) {
  struct Case {
    uint16_t attribute;
    const char* expected;
  };
  const Case kCases[] = {
      {0x0E, "\x1b[0;93;40m"},   // yellow on black
      {0xCF, "\x1b[0;97;101m"},  // bright white on bright red
      {0x0F, "\x1b[0;97;40m"},   // bright white on black
      {0x00, "\x1b[0;30;40m"},    {0x07, "\x1b[0;37;40m"},
      {0xFF, "\x1b[0;97;107m"},   {0x19, "\x1b[0;94;44m"},
      {0xA1CF, "\x1b[0;97;101m"},  // only the low byte counts
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(c.expected, colours(c.attribute));
  }
}

TEST(AnsiTest, EveryAttributeFollowsTheCodes) {
  for (unsigned a = 0; a < 256; ++a) {
    // The low four bits pick the foreground and bits 4 to 7 the background: 0xCF gives
    // kForeground[15] = 97 and kBackground[12] = 101.
    std::string expected = "\x1b[0;" + std::to_string(kForeground[a & 15]) +
                           ";" + std::to_string(kBackground[a >> 4]) + "m";
    EXPECT_EQ(expected, colours(static_cast<uint16_t>(a))) << a;
  }
}

std::string cursorAt(uint16_t column, uint16_t row) {
  char out[ansi::kLongest];
  size_t n = ansi::formatCursorPosition(column, row, out);
  EXPECT_LE(n, sizeof out);
  return std::string(out, n);
}

// Rows and columns count from 1 on the terminal; every digit count, up to
// the largest coordinate a console has.
TEST(AnsiTest, CursorPositionCountsFromOne) {
  EXPECT_EQ("\x1b[1;1H", cursorAt(0, 0));
  // Column comes first in the arguments but the row comes first in the sequence.
  EXPECT_EQ("\x1b[4;1H", cursorAt(0, 3));
  EXPECT_EQ("\x1b[1;10H", cursorAt(9, 0));
  EXPECT_EQ("\x1b[100;99H", cursorAt(98, 99));
  EXPECT_EQ("\x1b[1000;10000H", cursorAt(9999, 999));
  EXPECT_EQ("\x1b[32768;32768H", cursorAt(32767, 32767));
  // 65535 becomes 65536 once counted from 1, a value that no longer fits in uint16_t.
  EXPECT_EQ("\x1b[65536;65536H", cursorAt(65535, 65535));
}

TEST(AnsiTest, ResetAndClear) {
  EXPECT_EQ("\x1b[0m", std::string(ansi::kReset));
  EXPECT_EQ("\x1b[2J\x1b[H", std::string(ansi::kClearScreen));
}

}  // namespace
