// A Windows console shows bytes 0x80..0xFF as characters of its code page,
// one column each: with setHighBytesKept only bytes below 0x20 and 0x7F
// become '?', tracked or not. And it scrolls its whole buffer when text
// reaches the buffer's last cell: with setLastCellHeld a view stops one
// cell short and hands that cell's character over to be written in place.
#include <gtest/gtest.h>

#include <string>

#include "platform/output_buffer.h"

namespace {

std::string sunk;

bool keep(const char* bytes, size_t n) {
  sunk.append(bytes, n);
  return true;
}

std::string shownByConsole(const std::string& raw, bool tracking) {
  sunk.clear();
  OutputBuffer out(keep);
  out.setTracking(tracking);
  out.setWindow(1000, 24);
  out.setHighBytesKept(true);
  out.putUserBytes(raw.data(), raw.size());
  out.flush();
  return sunk;
}

TEST(OutputBufferConsoleTest, EveryByteValue) {
  std::string raw;
  std::string expected;
  for (int value = 0; value < 256; ++value) {
    raw += static_cast<char>(value);
    bool control = value < 0x20 || value == 0x7F;
    expected += control ? '?' : static_cast<char>(value);
  }
  EXPECT_EQ(expected, shownByConsole(raw, false));
  EXPECT_EQ(expected, shownByConsole(raw, true));
}

TEST(OutputBufferConsoleTest, OffAgainMeansPrintableAsciiOnly) {
  const std::string raw("a\x1b\x80\xff~", 5);
  sunk.clear();
  OutputBuffer out(keep);
  out.setHighBytesKept(true);
  out.setHighBytesKept(false);
  out.putUserBytes(raw.data(), raw.size());
  out.flush();
  EXPECT_EQ("a???~", sunk);
}

// A console buffer of 10 columns and 3 rows, cursor tracked, last cell
// held.
class HeldCellTest : public ::testing::Test {
 protected:
  HeldCellTest() : out(keep) {
    sunk.clear();
    out.setTracking(true);
    out.setWindow(10, 3);
    out.setHighBytesKept(true);
    out.setLastCellHeld(true);
  }

  std::string flushed() {
    out.flush();
    return sunk;
  }

  OutputBuffer out;
};

TEST_F(HeldCellTest, TextReachingTheLastCellStopsBeforeIt) {
  struct Case {
    int column;
    int row;
    std::string text;
    std::string streamed;
    bool held;
    char cell;
  };
  const Case kCases[] = {
      {0, 2, "123456789", "123456789", false, 0},  // up to the cell before
      {0, 2, "1234567890", "123456789", true, '0'},
      {0, 2, "1234567890abc", "123456789", true, '0'},
      {8, 2, "xy", "x", true, 'y'},
      {9, 2, "z", "", true, 'z'},
      {5, 1, std::string(15, 'w'), std::string(14, 'w'), true, 'w'},
      {0, 0, std::string(40, 'v'), std::string(29, 'v'), true, 'v'},
      {0, 1, "é", "é??", false, 0},
      {9, 2, "", "", true, '?'},  // shown as any other cell
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    sunk.clear();
    out.reset();
    ASSERT_TRUE(out.placeCursor(c.column, c.row));
    out.putUserBytes(c.text.data(), c.text.size());
    EXPECT_EQ(c.streamed, flushed());
    char cell = 0;
    EXPECT_EQ(c.held, out.takeHeldCell(&cell));
    EXPECT_EQ(c.cell, cell);
    EXPECT_FALSE(out.takeHeldCell(&cell));  // handed over once
    EXPECT_EQ(c.held, out.clipped());
  }
}

TEST_F(HeldCellTest, PaddingOfTheLastRowHoldsABlank) {
  ASSERT_TRUE(out.placeCursor(0, 2));
  out.put("abc", 3);
  out.pad(7);
  out.put("after", 5);
  EXPECT_EQ("abc      ", flushed());
  char cell = 0;
  ASSERT_TRUE(out.takeHeldCell(&cell));
  EXPECT_EQ(' ', cell);
  // Padding short of the last cell holds nothing.
  sunk.clear();
  ASSERT_TRUE(out.placeCursor(0, 2));
  out.pad(4);
  EXPECT_EQ("    ", flushed());
  EXPECT_FALSE(out.takeHeldCell(&cell));
  EXPECT_FALSE(out.clipped());
}

TEST_F(HeldCellTest, OutsideAViewTheConsoleScrollsAsUsual) {
  out.put(std::string(40, 'o').data(), 40);
  EXPECT_EQ(std::string(40, 'o'), flushed());
  char cell = 0;
  EXPECT_FALSE(out.takeHeldCell(&cell));
}

}  // namespace
