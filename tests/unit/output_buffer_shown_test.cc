// putUserBytes checks whole words of a row at once; a byte that could act
// as a control code must become '?' wherever it stands in the row.
#include <gtest/gtest.h>

#include <string>

#include "platform/output_buffer.h"

namespace {

std::string sunk;

bool keep(const char* bytes, size_t n) {
  sunk.append(bytes, n);
  return true;
}

TEST(OutputBufferShownTest, EveryByteValueAtEveryPositionOfARow) {
  const std::string row = "#0110100111010E^^^^ab~ z";  // 24 printable bytes
  for (int value = 0; value < 256; ++value) {
    char byte = static_cast<char>(value);
    bool printable = value >= 0x20 && value <= 0x7E;
    for (size_t at = 0; at < row.size(); ++at) {
      std::string raw = row;
      raw[at] = byte;
      std::string expected = row;
      expected[at] = printable ? byte : '?';
      sunk.clear();
      OutputBuffer out(keep);
      out.putUserBytes(raw.data(), raw.size());
      out.flush();
      ASSERT_EQ(expected, sunk) << "byte " << value << " at " << at;
    }
  }
}

TEST(OutputBufferShownTest, RunsOfControlBytesBetweenPrintableOnes) {
  const std::string raw("abcdefgh\x1b[2J\x1b[Hijklmnop\x7f\x80\xff\x9b", 27);
  sunk.clear();
  OutputBuffer out(keep);
  out.putUserBytes(raw.data(), raw.size());
  out.flush();
  EXPECT_EQ("abcdefgh?[2J?[Hijklmnop????", sunk);
}

}  // namespace
