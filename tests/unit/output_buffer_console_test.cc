// A Windows console shows bytes 0x80..0xFF as characters of its code page,
// one column each: with setHighBytesShown only bytes below 0x20 and 0x7F
// become '?', tracked or not.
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
  out.setHighBytesShown(true);
  out.putPrintable(raw.data(), raw.size());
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
  out.setHighBytesShown(true);
  out.setHighBytesShown(false);
  out.putPrintable(raw.data(), raw.size());
  out.flush();
  EXPECT_EQ("a???~", sunk);
}

}  // namespace
