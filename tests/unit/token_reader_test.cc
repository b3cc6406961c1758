/*
 * Tests TokenReader on a Text source through words, integers, single bytes, the end of the source,
 * and switching sources. readWord skips blanks and appends the next word. readInt takes an
 * optional minus and decimal digits into a 32-bit value that wraps on overflow. readChar returns
 * every byte, blanks included. Each read returns the reader, so reads can be chained, and
 * setSource starts a new source at position zero.
 */
#include "foundation/token_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "unit_support.h"

namespace {

using unit::str;

// A Text holding exactly the given bytes.
struct Source {
  // appendBytes copies the bytes of the std::string, so cases built with an explicit length keep
  // their embedded NUL bytes.
  explicit Source(const std::string& bytes) { unit::appendBytes(text, bytes); }
  Text text;
};

TEST(TokenReaderTest, WordsAreSeparatedByBlanks) {
  Source source("  ab  cd");
  TokenReader reader(source.text);
  Text word;
  reader.readWord(word);
  EXPECT_EQ("ab", str(word));
  // readWord appends rather than replaces, so the word is emptied before each read whose result is
  // checked alone.
  word.setLength(0);
  reader.readWord(word);
  EXPECT_EQ("cd", str(word));
  EXPECT_TRUE(reader.atEnd());
  word.setLength(0);
  word.append("kept");
  // At the end of the source nothing is appended and the position stays at the source length of 8.
  reader.readWord(word);
  EXPECT_EQ("kept", str(word));
  EXPECT_EQ(8, reader.position());
}

TEST(TokenReaderTest, TrailingBlanksAreConsumedByTheNextRead) {
  Source source("ab  ");
  TokenReader reader(source.text);
  Text word;
  reader.readWord(word);
  EXPECT_FALSE(reader.atEnd());
  // A read stops right after the word; the blanks after it wait for the next read, so the reader
  // is not yet at its end.
  EXPECT_EQ(2, reader.position());
  reader.readWord(word);
  EXPECT_EQ("ab", str(word));
  EXPECT_TRUE(reader.atEnd());
}

TEST(TokenReaderTest, ReadWordAppends) {
  Source source("ab");
  TokenReader reader(source.text);
  Text target("x");
  reader.readWord(target);
  EXPECT_EQ("xab", str(target));
}

TEST(TokenReaderTest, BlankSetIsSpaceTabCrLfOnly) {
  struct Case {
    std::string source;
    std::string first;
  };
  // Form feed, vertical tab and NUL are not blanks: they stay inside the word, which ends only at
  // the following space.
  const Case kCases[] = {
      {"a b", "a"},         {"a\tb", "a"},
      {"a\rb", "a"},        {"a\nb", "a"},
      {"\r\n a\r\nb", "a"}, {"a\fb c", "a\fb"},
      {"a\vb c", "a\vb"},   {std::string("a\0b c", 5), std::string("a\0b", 3)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    Source source(c.source);
    TokenReader reader(source.text);
    Text word;
    reader.readWord(word);
    EXPECT_EQ(c.first, str(word));
  }
}

TEST(TokenReaderTest, ReadIntTable) {
  struct Case {
    std::string source;
    int32_t value;
    int32_t position;  // after the read
  };
  // "- 5" consumes the sign but no blank after it, giving 0 at position 1. "+5" and "abc" consume
  // nothing. Values past INT32_MAX wrap modulo 2^32, and leading blanks are consumed even when no
  // number follows.
  const Case kCases[] = {
      {"  -12x", -12, 5},
      {"-", 0, 1},
      {"- 5", 0, 1},
      {"abc", 0, 0},
      {"+5", 0, 0},
      {"007", 7, 3},
      {"0", 0, 1},
      {"2147483647", 2147483647, 10},
      {"2147483648", INT32_MIN, 10},
      {"-2147483648", INT32_MIN, 11},
      {"4294967297", 1, 10},   // 2^32 + 1 wraps to 1
      {"4294967295", -1, 10},  // 2^32 - 1 wraps to -1
      {"\t\r\n42 7", 42, 5},
      {"--3", 0, 1},
      {"12-3", 12, 2},
      {"   ", 0, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    Source source(c.source);
    TokenReader reader(source.text);
    // 99 is never an expected value, so each case shows that readInt writes its result even when
    // it reads no digit.
    int32_t value = 99;
    reader.readInt(value);
    EXPECT_EQ(c.value, value);
    EXPECT_EQ(c.position, reader.position());
  }
}

TEST(TokenReaderTest, ReadCharReturnsEveryByteThenNul) {
  Source source("a b");
  TokenReader reader(source.text);
  char c = 'z';
  reader.readChar(c);
  EXPECT_EQ('a', c);
  reader.readChar(c);
  EXPECT_EQ(' ', c);
  reader.readChar(c);
  EXPECT_EQ('b', c);
  EXPECT_TRUE(reader.atEnd());
  // Past the end readChar yields NUL and leaves the position at 3.
  reader.readChar(c);
  EXPECT_EQ('\0', c);
  EXPECT_EQ(3, reader.position());
}

TEST(TokenReaderTest, ReadCharReturnsNulInsideTheSource) {
  Source source(std::string("\0x", 2));
  TokenReader reader(source.text);
  char c = 'z';
  reader.readChar(c);
  EXPECT_EQ('\0', c);
  // A NUL byte from the source is told apart from the end only by atEnd.
  EXPECT_FALSE(reader.atEnd());
  reader.readChar(c);
  EXPECT_EQ('x', c);
  EXPECT_TRUE(reader.atEnd());
}

TEST(TokenReaderTest, ReadsAtTheEndYieldEmptyResultsAndStay) {
  Source source("7");
  TokenReader reader(source.text);
  int32_t value = 0;
  reader.readInt(value);
  ASSERT_TRUE(reader.atEnd());
  value = 5;
  reader.readInt(value);
  EXPECT_EQ(0, value);
  char c = 'z';
  reader.readChar(c);
  EXPECT_EQ('\0', c);
  Text word("w");
  reader.readWord(word);
  EXPECT_EQ("w", str(word));
  EXPECT_EQ(1, reader.position());
}

TEST(TokenReaderTest, EmptySourceWithoutBufferIsAtEnd) {
  Text none;
  TokenReader reader(none);
  EXPECT_TRUE(reader.atEnd());
  Text word;
  reader.readWord(word);
  // Reading from a source with no buffer appends nothing and gives the word no buffer.
  EXPECT_FALSE(word.hasBuffer());
  int32_t value = 3;
  reader.readInt(value);
  EXPECT_EQ(0, value);
}

TEST(TokenReaderTest, SetSourceRewinds) {
  Source first("one two");
  Source second("three");
  TokenReader reader;
  reader.setSource(first.text);
  Text word;
  reader.readWord(word);
  reader.setSource(second.text);
  EXPECT_EQ(0, reader.position());
  EXPECT_EQ(&second.text, &reader.source());
  word.setLength(0);
  reader.readWord(word);
  EXPECT_EQ("three", str(word));
}

TEST(TokenReaderTest, IntegersAndWordsInterleave) {
  Source source("rules.txt 2 tapes.txt 1 out.txt 100");
  TokenReader reader(source.text);
  Text rules, tapes, out;
  int32_t inputs = 0, work = 0, delay = 0;
  reader.readWord(rules).readInt(inputs).readWord(tapes).readInt(work);
  reader.readWord(out).readInt(delay);
  EXPECT_EQ("rules.txt", str(rules));
  EXPECT_EQ(2, inputs);
  EXPECT_EQ("tapes.txt", str(tapes));
  EXPECT_EQ(1, work);
  EXPECT_EQ("out.txt", str(out));
  EXPECT_EQ(100, delay);
}

TEST(TokenReaderTest, NonNumberIsNotConsumedByReadInt) {
  Source source("x 5");
  TokenReader reader(source.text);
  int32_t value = 9;
  // Reading "x" fails with 0, but the position stays put, so the next readWord still gets "x".
  reader.readInt(value);
  EXPECT_EQ(0, value);
  Text word;
  reader.readWord(word);
  EXPECT_EQ("x", str(word));
}

}  // namespace
