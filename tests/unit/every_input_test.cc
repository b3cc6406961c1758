// The inputs of --inputs: their number, their order (by the sum of the
// lengths, then tape by tape, shorter first, then by the order of the
// letters), and the value LETTERS:N.
#include "app/batch/every_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/batch/growth.h"

namespace {

// Builds what readInputWords would make of "letters:N".
InputWords wordsOf(const char* letters, int32_t n) {
  InputWords words;
  words.letters = letters;
  words.maxLength = n;
  return words;
}

std::vector<std::string> all(const EveryInput& inputs) {
  // Collects one line per index from 0 to count() − 1, with a tape's words joined by single
  // spaces.
  std::vector<std::string> lines;
  for (uint64_t i = 0; i < inputs.count(); ++i) {
    std::string line;
    for (const std::string& word : inputs.wordsAt(i)) {
      line += (line.empty() ? "" : " ") + word;
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(EveryInputTest, OrderOnOneTape) {
  // Letters are ordered as given, so "b" comes before "a"; a word is "#" followed by up to N
  // letters.
  EXPECT_EQ(
      (std::vector<std::string>{"#", "#b", "#a", "#bb", "#ba", "#ab", "#aa"}),
      all(EveryInput(wordsOf("ba", 2), 1)));
  EXPECT_EQ((std::vector<std::string>{"#", "#x", "#xx", "#xxx"}),
            all(EveryInput(wordsOf("x", 3), 1)));
  EXPECT_EQ(std::vector<std::string>{"#"},
            all(EveryInput(wordsOf("ab", 0), 1)));
}

TEST(EveryInputTest, OrderOnTwoTapes) {
  // The sum-0 input comes first. Among the sum-1 inputs, "# #a" comes before "#a #" because the
  // first tape is shorter; then come the sum-2 inputs.
  EXPECT_EQ((std::vector<std::string>{"# #", "# #a", "# #b", "#a #", "#b #",
                                      "#a #a", "#a #b", "#b #a", "#b #b"}),
            all(EveryInput(wordsOf("ab", 1), 2)));
}

// Every input once, the sums of the lengths never going down, for several
// shapes; the count is (sum of k^L for L = 0..N)^tapes.
TEST(EveryInputTest, EveryInputOnceShortestFirst) {
  struct Row {
    const char* letters;
    int32_t n;
    int32_t tapes;
    uint64_t count;
  };
  // "abc" up to 3 gives 1 + 3 + 9 + 27 = 40, and 40² = 1600. "01" up to 2 gives 7³ = 343. "x"
  // gives 5³. "ab" up to 12 gives 2¹³ − 1. Zero tapes give the single empty input.
  for (const Row& row : std::vector<Row>{{"abc", 3, 2, 1600},
                                         {"01", 2, 3, 343},
                                         {"x", 4, 3, 125},
                                         {"ab", 12, 1, 8191},
                                         {"ab", 5, 0, 1}}) {
    EveryInput inputs(wordsOf(row.letters, row.n), row.tapes);
    ASSERT_EQ(row.count, inputs.count()) << row.letters;
    std::set<std::vector<std::string>> seen;
    int64_t last = 0;
    for (uint64_t i = 0; i < inputs.count(); ++i) {
      std::vector<std::string> words = inputs.wordsAt(i);
      ASSERT_EQ(static_cast<size_t>(row.tapes), words.size());
      for (const std::string& word : words) {
        ASSERT_EQ('#', word[0]);
        ASSERT_LE(word.size(), static_cast<size_t>(row.n) + 1);
      }
      // last starts at 0, so the lengths must never go down from the first input.
      ASSERT_GE(inputLength(words), last) << i;
      last = inputLength(words);
      // insert reports false for an input already seen.
      ASSERT_TRUE(seen.insert(words).second) << i;
    }
  }
}

TEST(EveryInputTest, CountsThatDoNotFit) {
  // 10⁰ + … + 10⁷ = 11111111 exactly, and 2³¹ still fits. 2⁶⁵ − 1, and (2⁴¹ − 1)², exceed 64 bits,
  // so they stop at UINT64_MAX. Zero tapes give 1 whatever N is.
  EXPECT_EQ(11111111u, EveryInput(wordsOf("0123456789", 7), 1).count());
  EXPECT_EQ(2147483648u, EveryInput(wordsOf("a", 2147483647), 1).count());
  EXPECT_EQ(UINT64_MAX, EveryInput(wordsOf("ab", 64), 1).count());
  EXPECT_EQ(UINT64_MAX, EveryInput(wordsOf("ab", 40), 2).count());
  EXPECT_EQ(1u, EveryInput(wordsOf("ab", 2147483647), 0).count());
}

TEST(EveryInputTest, LettersAndLength) {
  struct Row {
    const char* value;
    const char* letters;  // null: a mistake
    int32_t n;
  };
  // The last colon splits the value, so "a:b:0" keeps "a:b" as letters. N must be plain digits
  // within int32, and the letters must be non-empty with no repeats or spaces.
  for (const Row& row : std::vector<Row>{
           {"ab:12", "ab", 12},
           {"a:b:0", "a:b", 0},
           {"#^:3", "#^", 3},
           {"ab:2147483647", "ab", 2147483647},
           {"ab", nullptr, 0},
           {"ab:", nullptr, 0},
           {":3", nullptr, 0},
           {"ab:-1", nullptr, 0},
           {"ab:+1", nullptr, 0},
           {"ab:1x", nullptr, 0},
           {"ab:2147483648", nullptr, 0},
           {"aba:3", nullptr, 0},
           {"a b:3", nullptr, 0},
       }) {
    InputWords words;
    std::string expected;
    bool read = readInputWords(row.value, &words, &expected);
    EXPECT_EQ(row.letters != nullptr, read) << row.value;
    if (read && row.letters != nullptr) {
      EXPECT_EQ(row.letters, words.letters);
      EXPECT_EQ(row.n, words.maxLength);
    } else {
      // Every rejected value's message starts with the expected form "LETTERS:N".
      EXPECT_EQ(0u, expected.find("LETTERS:N")) << expected;
    }
  }
}

}  // namespace
