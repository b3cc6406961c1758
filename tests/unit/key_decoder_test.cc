#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using platform::KeyDecoder;

// Every key of the bytes, until the end of the keys (not included).
std::vector<int> keysOf(const std::string& bytes) {
  size_t next = 0;
  auto nextByte = [&](bool) {
    return next < bytes.size() ? static_cast<unsigned char>(bytes[next++]) : -1;
  };
  KeyDecoder decoder;
  std::vector<int> keys;
  for (int key = decoder.decode(nextByte); key != platform::kEndOfKeys;
       key = decoder.decode(nextByte)) {
    keys.push_back(key);
  }
  return keys;
}

TEST(KeyDecoderTest, ArrowKeysAreOneKeyEach) {
  const int kEscape = KeyDecoder::kEscape;
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  };
  const Case kCases[] = {
      {"", {}},
      {"nb q", {'n', 'b', ' ', 'q'}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D",
       {platform::kUpKey, platform::kDownKey, platform::kRightKey,
        platform::kLeftKey}},
      // The terminal's application mode.
      {"\x1bOC\x1bOD", {platform::kRightKey, platform::kLeftKey}},
      // With a modifier: still the arrow.
      {"\x1b[1;5D", {platform::kLeftKey}},
      // Other sequences are read to their end: one key that is none.
      {"\x1b[15~n", {platform::kOtherKey, 'n'}},
      {"\x1bOPn", {platform::kOtherKey, 'n'}},
      // Escape alone, and escape before another key, which stays a key.
      {"\x1b", {kEscape}},
      {"\x1bn", {kEscape, 'n'}},
      {"\x1b\x1b[C", {kEscape, platform::kRightKey}},
      // A sequence cut short by the end of the keys.
      {"\x1b[", {platform::kOtherKey}},
      {"\x1b[1;", {platform::kOtherKey}},
      // A byte that cannot belong to a sequence ends it.
      {"\x1b[\n", {platform::kOtherKey}},
      // Bytes above 127 are keys as they are.
      {"\xe0M", {0xE0, 'M'}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(c.keys, keysOf(c.bytes));
  }
}

// The platform's key read with keys from memory: the same keys, then the
// end of the keys for ever.
TEST(KeyDecoderTest, CommandsFromMemoryEnd) {
  platform::startCapture(false, 80, 24);
  platform::setKeys("\x1b[Cx");
  EXPECT_EQ(platform::kRightKey, platform::readCommand());
  EXPECT_EQ('x', platform::readCommand());
  EXPECT_EQ(platform::kEndOfKeys, platform::readCommand());
  EXPECT_EQ(platform::kEndOfKeys, platform::readCommand());
  EXPECT_FALSE(platform::keyWaiting());
  // The run's key read still takes the end of the keys as a space.
  EXPECT_EQ(platform::kSpaceKey, platform::readKey());
  platform::setKeys("");
  platform::takeCaptured();
}

}  // namespace
