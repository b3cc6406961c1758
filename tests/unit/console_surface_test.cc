#include "console/console_surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/platform.h"

namespace {

// Colour values of the palette indices 0..15.
const uint16_t kColours[16] = {15, 0, 12, 10, 9,  4, 2, 1,
                               7,  8, 14, 13, 11, 6, 5, 3};

TEST(ConsoleSurfaceTest, PaletteColours) {
  for (unsigned i = 0; i < 16; ++i) EXPECT_EQ(kColours[i], paletteColour(i));
}

TEST(ConsoleSurfaceTest, SetColorsExamples) {
  struct Case {
    uint16_t start;
    unsigned foreground;
    unsigned background;
    uint16_t expected;
  };
  const Case kCases[] = {
      {0x07, 10, 1, 0x0E},  // yellow on black
      {0x07, 0, 2, 0xCF},   // bright white on bright red
      {0x07, 0, 1, 0x0F},   // bright white on black
      {0xCF, 16, 1, 0xCF},  // foreground above 15 keeps the background
      {0xCF, 16, 16, 0xCF},
      {0x0E, 16, 2, 0xCF},  // ... and the background is still ORed in
      {0x3A, 100, 1, 0x3F},
      {0x3A, UINT_MAX, 1, 0x3F},  // a negative index counts as above 15
      {0x3A, 1, UINT_MAX, 0x00},  // so does a negative background
      {0x07, 1, 0, 0xF0},         // black on bright white
      {0x07, 7, 15, 0x31},        // blue on cyan
      {0xFFFF, 10, 1, 0x0E},      // no bit above the low byte stays
      {0xFFFF, 10, 2, 0xCE},
      {0xA100, 16, 1, 0xA10F},  // above 15: every higher bit stays
      {0xA100, 16, 2, 0xA1CF},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.foreground) +
                 "/" + std::to_string(c.background));
    EXPECT_EQ(c.expected, colorsAttribute(c.start, c.foreground, c.background));
  }
}

TEST(ConsoleSurfaceTest, EveryPairOfPaletteIndices) {
  for (unsigned f = 0; f < 16; ++f) {
    for (unsigned b = 0; b < 18; ++b) {
      uint16_t background = b == 1 || b > 15 ? 0 : kColours[b] << 4;
      uint16_t expected = static_cast<uint16_t>(kColours[f] | background);
      EXPECT_EQ(expected, colorsAttribute(0xFF7A, f, b)) << f << "/" << b;
    }
  }
}

TEST(ConsoleSurfaceTest, BackgroundOneAndAbove15AreTheSame) {
  for (uint16_t start : {0x00, 0x5C, 0xFFFF}) {
    for (unsigned f : {0u, 10u, 16u, UINT_MAX}) {
      EXPECT_EQ(colorsAttribute(start, f, 1), colorsAttribute(start, f, 16));
      EXPECT_EQ(colorsAttribute(start, f, 1),
                colorsAttribute(start, f, UINT_MAX));
    }
  }
}

TEST(ConsoleSurfaceTest, SetColorsKeepsTheAttributeForTheNextCall) {
  platform::startCapture(false, 80, 24);
  ConsoleSurface console;
  console.init();
  console.setColors(0, 2);
  EXPECT_EQ(0xCF, console.attribute);
  console.setColors(16, 1);
  EXPECT_EQ(0xCF, console.attribute);
  console.setColors(10, 1);
  EXPECT_EQ(0x0E, console.attribute);
  EXPECT_EQ("", platform::takeCaptured());  // plain mode shows no colours
}

// The placement sent is that of the low 16 bits: column 5, row 4464 (in a
// window tall enough to show it); 65535 is -1, which places nothing.
TEST(ConsoleSurfaceTest, SetCursorKeepsTheLow16Bits) {
  platform::startCapture(true, 80, 5000);
  ConsoleSurface console;
  console.setCursor(65536 + 5, 70000);
  EXPECT_EQ("\x1b[4465;6H", platform::takeCaptured());
  console.setCursor(-1, 65535);
  console.setCursor(65535, 3);
  EXPECT_EQ("", platform::takeCaptured());
}

// --- On a terminal
// ------------------------------------------------------------

TEST(ConsoleSurfaceTest, TerminalGetsOneSequencePerChangeOfAttribute) {
  platform::startCapture(true, 20, 5);
  ConsoleSurface console;
  console.init();
  console.setColors(10, 1);
  console.setColors(10, 1);
  console.setColors(16, 1);  // 0x0E | 0x0F = 0x0F
  console.setColors(0, 1);   // 0x0F again: nothing sent
  console.setColors(0, 2);
  EXPECT_EQ("\x1b[0;93;40m\x1b[0;97;40m\x1b[0;97;101m",
            platform::takeCaptured());
}

TEST(ConsoleSurfaceTest, TerminalCursorIsOneBased) {
  platform::startCapture(true, 20, 5);
  ConsoleSurface console;
  console.setCursor(0, 0);
  console.setCursor(3, 4);
  console.setCursor(0, 5);  // beyond the last row: nothing is sent
  platform::endView();
  EXPECT_EQ("\x1b[1;1H\x1b[5;4H", platform::takeCaptured());
}

TEST(ConsoleSurfaceTest, PadLineFillsTheRowFromTheTrackedColumn) {
  platform::startCapture(true, 10, 5);
  ConsoleSurface console;
  console.setCursor(0, 1);
  platform::write("abc");
  console.padLine();
  platform::endView();
  EXPECT_EQ("\x1b[2;1Habc       ", platform::takeCaptured());
}

TEST(ConsoleSurfaceTest, PadLineInPlainModeWritesNothing) {
  platform::startCapture(false, 10, 5);
  ConsoleSurface console;
  platform::write("abc");
  console.padLine();
  EXPECT_EQ("abc", platform::takeCaptured());
}

TEST(ConsoleSurfaceTest, ClearScreenHomesTheCursor) {
  platform::startCapture(true, 10, 5);
  ConsoleSurface console;
  console.init();
  console.setCursor(4, 3);
  console.setColors(0, 2);
  console.clearScreen();
  EXPECT_EQ(0xCF, console.attribute);
  EXPECT_EQ("\x1b[4;5H\x1b[0;97;101m\x1b[2J\x1b[H", platform::takeCaptured());
}

TEST(ConsoleSurfaceTest, ClearScreenBeforeAnyColoursKeepsTheTerminalsOwn) {
  platform::startCapture(true, 10, 5);
  ConsoleSurface console;
  console.init();
  console.clearScreen();
  EXPECT_EQ("\x1b[2J\x1b[H", platform::takeCaptured());
}

}  // namespace
