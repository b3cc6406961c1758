/*
 * Checks how console attributes become ANSI SGR sequences: the low four bits pick the foreground,
 * the next four the background, both through the console colour tables below. Each colour's codes
 * are checked alone, a few sequences are checked exactly, and all 256 low bytes are checked
 * against the tables.
 */
#include "platform/sgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Console colour value (1 blue, 2 green, 4 red, 8 intensity) -> ANSI code.
const int kForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                             90, 94, 92, 96, 91, 95, 93, 97};
// Same colour order as the foreground table, each code ten higher, for example bright red 91 there
// and 101 here.
const int kBackground[16] = {40,  44,  42,  46,  41,  45,  43,  47,
                             100, 104, 102, 106, 101, 105, 103, 107};

TEST(SgrTest, ForegroundAndBackgroundCodesOfEveryColour) {
  for (unsigned v = 0; v < 16; ++v) {
    EXPECT_EQ(kForeground[v], platform::foregroundCode(v)) << v;
    EXPECT_EQ(kBackground[v], platform::backgroundCode(v)) << v;
  }
}

// formatSgr returns the byte count it wrote; the longest expected sequence is 11 bytes.
std::string sgr(uint16_t attribute) {
  char out[32];
  size_t n = platform::formatSgr(attribute, out);
  return std::string(out, n);
}

TEST(SgrTest, ExactSequences) {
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
    EXPECT_EQ(c.expected, sgr(c.attribute));
  }
}

// For example, 0xCF gives foreground index 15 (code 97) and background index 12 (code 101).
TEST(SgrTest, EveryAttributeFollowsTheCodes) {
  for (unsigned a = 0; a < 256; ++a) {
    std::string expected = "\x1b[0;" + std::to_string(kForeground[a & 15]) +
                           ";" + std::to_string(kBackground[a >> 4]) + "m";
    EXPECT_EQ(expected, sgr(static_cast<uint16_t>(a))) << a;
  }
}

}  // namespace
