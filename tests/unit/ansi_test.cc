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

std::string colours(uint16_t attribute) {
  char out[ansi::kLongest];
  size_t n = ansi::formatColours(attribute, out);
  EXPECT_LE(n, sizeof out);
  return std::string(out, n);
}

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
  EXPECT_EQ("\x1b[4;1H", cursorAt(0, 3));
  EXPECT_EQ("\x1b[1;10H", cursorAt(9, 0));
  EXPECT_EQ("\x1b[100;99H", cursorAt(98, 99));
  EXPECT_EQ("\x1b[1000;10000H", cursorAt(9999, 999));
  EXPECT_EQ("\x1b[32768;32768H", cursorAt(32767, 32767));
  EXPECT_EQ("\x1b[65536;65536H", cursorAt(65535, 65535));
}

TEST(AnsiTest, ResetAndClear) {
  EXPECT_EQ("\x1b[0m", std::string(ansi::kReset));
  EXPECT_EQ("\x1b[2J\x1b[H", std::string(ansi::kClearScreen));
}

// From one attribute's colours to another's, only the codes that differ.
TEST(AnsiTest, ColourChangesSendOnlyWhatDiffers) {
  struct Case {
    uint16_t from;
    uint16_t to;
    const char* expected;
  };
  const Case kCases[] = {
      {0x0F, 0x0E, "\x1b[93m"},     // the foreground only
      {0x0F, 0xCF, "\x1b[101m"},    // the background only
      {0xCF, 0x0E, "\x1b[93;40m"},  // both
      {0x0E, 0x0E, ""},             // none
      {0x120E, 0x0E, ""},           // only the low byte counts
      {0x00, 0xFF, "\x1b[97;107m"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    char out[ansi::kLongest];
    size_t n = ansi::formatColourChange(c.from, c.to, out);
    EXPECT_EQ(c.expected, std::string(out, n));
  }
}

TEST(AnsiTest, ShortCursorForms) {
  struct Case {
    std::string sequence;
    const char* expected;
  };
  auto shortAt = [](uint16_t column, uint16_t row) {
    char out[ansi::kLongest];
    return std::string(out, ansi::formatCursorPositionShort(column, row, out));
  };
  auto step = [](char direction, unsigned n) {
    char out[ansi::kLongest];
    return std::string(out, ansi::formatCursorStep(direction, n, out));
  };
  const Case kCases[] = {
      {shortAt(0, 0), "\x1b[H"},
      {shortAt(0, 4), "\x1b[5H"},
      {shortAt(3, 0), "\x1b[1;4H"},
      {shortAt(65535, 65535), "\x1b[65536;65536H"},
      {step(ansi::kCursorForward, 1), "\x1b[C"},
      {step(ansi::kCursorForward, 12), "\x1b[12C"},
      {step(ansi::kCursorBack, 1), "\x1b[D"},
      {step(ansi::kCursorDown, 3), "\x1b[3B"},
      {step(ansi::kCursorColumn, 1), "\x1b[G"},
      {step(ansi::kCursorColumn, 80), "\x1b[80G"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.expected, c.sequence);
}

}  // namespace
