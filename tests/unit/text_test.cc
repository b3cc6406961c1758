/*
 * Checks Text, a byte buffer whose capacity grows in fixed steps set by its own growth value,
 * while the storage it allocates grows geometrically underneath. The first tests build Texts in
 * each construction form. A table then drives assign and the append family to exact capacities,
 * and appendEach is compared against repeated appendChar. Later tests cover decimal output,
 * findAny, compare and equals, and the buffer calls fillToCapacity, reserve, setLength and
 * release. The last ones cover appending a Text to itself and the 32-bit capacity limit. Most
 * checks also confirm that the byte at the length is NUL and that the growth value is kept.
 */
#include "foundation/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "unit_support.h"

namespace {

using unit::str;

// --- Construction forms ---------------------------------------------------

TEST(TextTest, DefaultHasNoBuffer) {
  // A default Text allocates nothing yet still carries growth 100, which its first growth uses
  // (see the 101 below).
  Text t;
  EXPECT_FALSE(t.hasBuffer());
  EXPECT_EQ(0, t.capacity());
  EXPECT_EQ(0, t.length());
  EXPECT_EQ(100, t.growth());
}

TEST(TextTest, GivenCapacityReservesAndPutsNulInLastCell) {
  Text t(8, 3);
  ASSERT_TRUE(t.hasBuffer());
  EXPECT_EQ(8, t.capacity());
  EXPECT_EQ(0, t.length());
  EXPECT_EQ(3, t.growth());
  // The cell at index capacity exists and holds NUL even while the length is 0.
  EXPECT_EQ('\0', *t.at(8));
}

TEST(TextTest, FromStringTakesGrowth20AndTheAssignRule) {
  // The capacity of 23 follows the assign rule from an empty receiver: 0 <= 3 gives 20 + 3.
  Text t("abc");
  EXPECT_EQ("abc", str(t));
  EXPECT_EQ(23, t.capacity());
  EXPECT_EQ(20, t.growth());
  EXPECT_EQ('\0', *t.at(3));
}

TEST(TextTest, FromEmptyStringHasCapacity20) {
  // Here the assign rule gives 20 + 0, and the buffer still exists, so at(0) can be read.
  Text t("");
  EXPECT_EQ(20, t.capacity());
  EXPECT_EQ(0, t.length());
  EXPECT_EQ('\0', *t.at(0));
}

TEST(TextTest, FromOneCharacterTakesGrowth50) {
  // A single character uses growth 50 instead: 50 + 1 gives 51.
  Text t('x');
  EXPECT_EQ("x", str(t));
  EXPECT_EQ(51, t.capacity());
  EXPECT_EQ(50, t.growth());
  EXPECT_EQ('\0', *t.at(1));
}

// --- The growth table -----------------------------------------------------

enum class Op { kAssign, kAppendText, kAppendString, kAppendChar, kAppendInt };

// One table row: the receiver Text(capacity, growth) gets length 'o' bytes, then one operation
// with n 'n' bytes, and expected is its capacity afterwards.
struct GrowthCase {
  Op op;
  int32_t capacity;  // of the receiver, made with Text(capacity, growth)
  int32_t length;    // receiver's length before the operation
  int32_t growth;
  int32_t n;         // characters written (ignored for appendChar/appendInt)
  int32_t expected;  // capacity afterwards
};

std::string describe(const GrowthCase& c) {
  // The names are indexed by the value of Op, so their order must follow the enum.
  static const char* const kNames[] = {
      "assign", "append(Text)", "append(string)", "appendChar", "appendInt"};
  return std::string(kNames[static_cast<int>(c.op)]) +
         " cap=" + std::to_string(c.capacity) +
         " len=" + std::to_string(c.length) +
         " growth=" + std::to_string(c.growth) + " n=" + std::to_string(c.n);
}

TEST(TextTest, GrowthTable) {
  // Worked rows: assign 10 <= 10 gives 7 + 10 = 17; append 10 - 7 = 3 <= 3 gives 10 + 5 + 3 = 18;
  // appendInt 40 <= 15 + 25 gives 2 + 15 + 25 = 42, while length 14 gives 40 <= 39, which keeps
  // 40.
  const GrowthCase kCases[] = {
      // assign grows when capacity <= n, to growth + n.
      {Op::kAssign, 10, 0, 7, 9, 10},
      {Op::kAssign, 10, 0, 7, 10, 17},
      {Op::kAssign, 10, 8, 7, 11, 18},
      {Op::kAssign, 10, 9, 7, 2, 10},
      {Op::kAssign, 0, 0, 5, 0, 5},
      // append grows when capacity - length <= n, to capacity + growth + n.
      {Op::kAppendText, 10, 7, 5, 2, 10},
      {Op::kAppendText, 10, 7, 5, 3, 18},
      {Op::kAppendText, 10, 7, 100, 3, 113},
      {Op::kAppendText, 10, 10, 5, 0, 15},
      {Op::kAppendString, 10, 7, 5, 2, 10},
      {Op::kAppendString, 10, 7, 5, 3, 18},
      {Op::kAppendString, 0, 0, 4, 0, 4},
      // appendChar grows when no cell is free, to capacity + growth + 1.
      {Op::kAppendChar, 10, 9, 5, 1, 10},
      {Op::kAppendChar, 10, 10, 5, 1, 16},
      {Op::kAppendChar, 0, 0, 0, 1, 1},
      // appendInt grows when capacity <= length + 25, to growth + length + 25.
      {Op::kAppendInt, 26, 0, 5, 0, 26},
      {Op::kAppendInt, 25, 0, 5, 0, 30},
      {Op::kAppendInt, 40, 15, 2, 0, 42},
      {Op::kAppendInt, 40, 14, 2, 0, 40},
  };
  for (const GrowthCase& c : kCases) {
    SCOPED_TRACE(describe(c));
    Text t(c.capacity, c.growth);
    // The cells are written directly and the length is set afterwards, so the receiver reaches its
    // starting length without any append growing it.
    for (int32_t i = 0; i < c.length; ++i) *t.at(i) = 'o';
    t.setLength(c.length);
    std::string chars(static_cast<size_t>(c.n), 'n');
    Text source;
    unit::appendBytes(source, chars);
    std::string expected = std::string(static_cast<size_t>(c.length), 'o');
    switch (c.op) {
      case Op::kAssign:
        t.assign(source);
        expected = chars;
        break;
      case Op::kAppendText:
        // Appending a Text without a buffer changes nothing, so without this the 10,10,5,0 row
        // would stay at 10 instead of growing to 15.
        if (c.n == 0) source.append("");  // give it a buffer
        t.append(source);
        expected += chars;
        break;
      case Op::kAppendString:
        // The row 0,0,4,0 shows that even an empty string grows a bufferless receiver: 0 - 0 <= 0
        // gives 0 + 4 + 0 = 4.
        t.append(chars.c_str());
        expected += chars;
        break;
      case Op::kAppendChar:
        t.appendChar('n');
        expected += "n";
        break;
      case Op::kAppendInt:
        // "-12" is only 3 bytes, but the rule always makes room for 25, so the outcome does not
        // depend on the value.
        t.appendInt(-12);
        expected += "-12";
        break;
    }
    EXPECT_EQ(c.expected, t.capacity());
    EXPECT_EQ(expected, str(t));
    // Each operation leaves a NUL at index length.
    EXPECT_EQ('\0', *t.at(t.length()));
    EXPECT_EQ(c.growth, t.growth());
  }
}

TEST(TextTest, FirstAppendCharOnDefaultGives101) {
  Text t;
  // There are no free cells, so the capacity becomes 0 + 100 + 1 = 101.
  t.appendChar('a');
  EXPECT_EQ(101, t.capacity());
  EXPECT_EQ(1, t.length());
}

TEST(TextTest, AppendingEmptyStringToDefaultAllocates) {
  Text t;
  // The append rule fires on 0 - 0 <= 0 and gives 0 + 100 + 0 = 100, allocating a buffer for an
  // empty string.
  t.append("");
  ASSERT_TRUE(t.hasBuffer());
  EXPECT_EQ(100, t.capacity());
  EXPECT_EQ(0, t.length());
  EXPECT_EQ('\0', *t.at(0));
}

TEST(TextTest, AppendingTextWithoutBufferChangesNothing) {
  Text receiver;
  Text empty;
  // This receiver would grow under the append rule (0 <= 0), so its staying bufferless shows that
  // a bufferless source is skipped entirely; holding keeps both its pointer and its capacity of
  // 22.
  receiver.append(empty);
  EXPECT_FALSE(receiver.hasBuffer());
  EXPECT_EQ(0, receiver.capacity());

  Text holding("xy");
  const char* before = holding.data();
  holding.append(empty);
  EXPECT_EQ("xy", str(holding));
  EXPECT_EQ(22, holding.capacity());
  EXPECT_EQ(before, holding.data());
}

TEST(TextTest, AssignOf150CharactersToDefaultGives250) {
  Text source;
  unit::appendBytes(source, std::string(150, 'q'));
  Text t;
  // 0 <= 150 gives 100 + 150 = 250, using the receiver's growth.
  t.assign(source);
  EXPECT_EQ(250, t.capacity());
  EXPECT_EQ(100, t.growth());
  EXPECT_EQ(std::string(150, 'q'), str(t));
}

TEST(TextTest, AssignKeepsReceiverGrowthAndShrinksNothing) {
  Text source("longer text");
  Text t(40, 7);
  // 40 > 11, so nothing grows, and the receiver keeps its growth of 7 rather than the source's 20;
  // the shorter assign then lowers only the length.
  t.assign(source);
  EXPECT_EQ(40, t.capacity());
  EXPECT_EQ(7, t.growth());
  Text shorter("ab");
  t.assign(shorter);
  EXPECT_EQ("ab", str(t));
  EXPECT_EQ('\0', *t.at(2));
  EXPECT_EQ(40, t.capacity());
}

// --- appendEach: the capacity of repeated appendChar ----------------------

// A default Text for capacity -1, otherwise Text(capacity, growth).
Text* make(int32_t capacity, int32_t growth) {
  // The raw pointer is owned by a unique_ptr at each call site.
  return capacity < 0 ? new Text() : new Text(capacity, growth);
}

// For every starting capacity, growth, length and count, appendEach must end with exactly the
// capacity, buffer state and bytes that n calls to appendChar give.
TEST(TextTest, AppendEachMatchesRepeatedAppendChar) {
  const int32_t kCapacities[] = {-1, 0, 1, 2, 5, 10, 37, 100};  // -1: default
  const int32_t kGrowths[] = {0, 1, 2, 3, 7, 10, 50, 100};
  const int32_t kCounts[] = {0, 1, 2, 3, 5, 9, 10, 11, 99, 100, 101, 250};
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>('a' + i % 26);
  // A NUL inside shows that appendEach copies n bytes instead of stopping at a terminator.
  bytes[4] = '\0';  // NUL bytes are copied like any other
  for (int32_t capacity : kCapacities) {
    for (int32_t growth : kGrowths) {
      if (capacity < 0 && growth != 0) continue;  // default has growth 100
      // A default Text has no buffer, so only length 0 can be set up for it.
      int32_t maxLength = capacity < 0 ? 0 : capacity;
      for (int32_t length = 0; length <= maxLength; ++length) {
        for (int32_t n : kCounts) {
          SCOPED_TRACE("cap=" + std::to_string(capacity) +
                       " growth=" + std::to_string(growth) + " len=" +
                       std::to_string(length) + " n=" + std::to_string(n));
          std::unique_ptr<Text> eachOwner(make(capacity, growth));
          std::unique_ptr<Text> charsOwner(make(capacity, growth));
          Text& each = *eachOwner;
          Text& chars = *charsOwner;
          for (int32_t i = 0; i < length; ++i) {
            *each.at(i) = 'o';
            *chars.at(i) = 'o';
          }
          each.setLength(length);
          chars.setLength(length);
          each.appendEach(bytes.data(), n);
          for (int32_t i = 0; i < n; ++i) chars.appendChar(bytes[i]);
          ASSERT_EQ(chars.capacity(), each.capacity());
          ASSERT_EQ(chars.hasBuffer(), each.hasBuffer());
          ASSERT_EQ(str(chars), str(each));
          // When n is 0, a receiver that began without a buffer still has none, so there is no
          // cell at the length to read.
          if (n > 0) {
            ASSERT_EQ('\0', *each.at(each.length()));
          }
        }
      }
    }
  }
}

// --- appendInt --------------------------------------------------------------

TEST(TextTest, AppendIntWritesDecimalForms) {
  struct Case {
    int32_t value;
    const char* expected;
  };
  // INT32_MIN is the one value whose magnitude does not fit in int32_t.
  const Case kCases[] = {
      {0, "0"},
      {-7, "-7"},
      {120, "120"},
      {10, "10"},
      {-10, "-10"},
      {2147483647, "2147483647"},
      {INT32_MIN, "-2147483648"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    Text t;
    t.appendInt(c.value);
    EXPECT_EQ(c.expected, str(t));
    EXPECT_EQ('\0', *t.at(t.length()));
  }
}

TEST(TextTest, AppendIntAfterCharactersReversesOnlyTheDigits) {
  Text t("x");
  t.appendInt(45);
  EXPECT_EQ("x45", str(t));
  Text u("ab");
  // appendInt returns the Text, so calls chain; the expected strings show that the earlier bytes,
  // including the earlier "-123", keep their order.
  u.appendInt(-123).appendInt(0);
  EXPECT_EQ("ab-1230", str(u));
}

// --- findAny --------------------------------------------------------------

TEST(TextTest, FindAnyDecidesBySetOrder) {
  struct Case {
    const char* receiver;
    const char* set;
    int32_t expected;
  };
  // The set is tried in its own order, and the first set byte that occurs anywhere decides: with
  // "/:" the '/' at 3 wins over the earlier ':' at 1; with "xa" the x is absent and a is found at
  // 0; an empty set finds nothing.
  const Case kCases[] = {
      {"a:b/c", "/:", 3}, {"a:b/c", ":/", 1}, {"a:b/c", "", -1},
      {"", "abc", -1},    {"abcabc", "c", 2}, {"abc", "xyz", -1},
      {"abc", "xa", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.receiver) + " / " + c.set);
    Text receiver(c.receiver);
    Text set(c.set);
    EXPECT_EQ(c.expected, receiver.findAny(set));
    EXPECT_EQ(c.expected,
              receiver.findAny(c.set, static_cast<int32_t>(strlen(c.set))));
  }
}

TEST(TextTest, FindAnyOnTextsWithoutBuffer) {
  Text none;
  Text set("a");
  // A receiver or a set without a buffer finds nothing and gives -1.
  EXPECT_EQ(-1, none.findAny(set));
  Text receiver("abc");
  EXPECT_EQ(-1, receiver.findAny(none));
}

TEST(TextTest, FindAnyCountFormLooksOnlyAtCountCharacters) {
  Text receiver("a/b");
  // With a count of 1 only 'x' is in the set, so the '/' at 1 is not found.
  EXPECT_EQ(-1, receiver.findAny("x/", 1));
  EXPECT_EQ(1, receiver.findAny("x/", 2));
}

TEST(TextTest, FindAnyFindsNulInside) {
  Text receiver;
  unit::appendBytes(receiver, std::string("ab\0c", 4));
  // The count form can search for NUL, which a NUL-terminated set could not name.
  EXPECT_EQ(2, receiver.findAny("\0", 1));
}

// --- compare and equals ----------------------------------------------------

TEST(TextTest, CompareTable) {
  struct Case {
    std::string a;
    std::string b;
    int expected;
  };
  // From the rows, bytes compare as signed values and the shorter text reads as its terminating 0:
  // 0 > -23 for 0xE9 makes "ab" greater, 127 > -128 ranks 0x7F above 0x80, and a trailing NUL
  // compares equal.
  const Case kCases[] = {
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"ab", "ab\xE9", 1},  // 0xE9 is negative: the shorter is greater
      {"ab\xE9", "ab", -1},
      {"ab", "ab", 0},
      {"ab", std::string("ab\0", 3), 0},  // NUL in the longer: equal
      {"\x7F", "\x80", 1},
      {"\x80", "\xFF", -1},
      {"a", "b", -1},
      {"", "", 0},
      {"", "\x01", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    Text a;
    // append("") gives each side a buffer, so even the empty rows compare two buffered Texts.
    a.append("");
    unit::appendBytes(a, c.a);
    Text b;
    b.append("");
    unit::appendBytes(b, c.b);
    EXPECT_EQ(c.expected, Text::compare(a, b));
  }
}

TEST(TextTest, CompareTextsWithoutBufferAsEmpty) {
  Text none;
  Text other;
  EXPECT_EQ(0, Text::compare(none, other));
  Text ascii("a");
  // A bufferless Text compares as empty, so the signed rule holds here too: 'a' ranks above it and
  // 0xE9 below.
  EXPECT_EQ(1, Text::compare(ascii, none));
  EXPECT_EQ(-1, Text::compare(none, ascii));
  Text high;
  high.appendChar('\xE9');
  EXPECT_EQ(-1, Text::compare(high, none));
  Text empty("");
  EXPECT_EQ(0, Text::compare(empty, none));
}

TEST(TextTest, EqualsNeedsSameLengthAndSameBytes) {
  struct Case {
    std::string a;
    std::string b;
    bool expected;
  };
  // Unlike compare, equals counts lengths, so a trailing NUL makes the texts differ.
  const Case kCases[] = {
      {"q1", "q1", true},
      {"q1", "q10", false},
      {"q1", "Q1", false},
      {"ab", std::string("ab\0", 3), false},
      {std::string("a\0b", 3), std::string("a\0c", 3), false},
      {std::string("a\0b", 3), std::string("a\0b", 3), true},
      {"", "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    Text a("");
    unit::appendBytes(a, c.a);
    Text b("");
    unit::appendBytes(b, c.b);
    EXPECT_EQ(c.expected, a.equals(b));
    EXPECT_EQ(c.expected, b.equals(a));
  }
}

TEST(TextTest, EmptyTextEqualsTextWithoutBuffer) {
  Text none;
  Text empty("");
  EXPECT_TRUE(none.equals(empty));
  EXPECT_TRUE(empty.equals(none));
  EXPECT_TRUE(none.equals(none));
}

// --- fillToCapacity, reserve, setLength, release -----------------------------

TEST(TextTest, FillToCapacityFillsFromLengthThroughCapacity) {
  Text t(8, 10);
  // 8 - 0 <= 3 is false, so the capacity stays 8; the fill then writes cells 3 through 8,
  // including the terminator cell, and the length stays 3.
  t.append("abc");
  ASSERT_EQ(8, t.capacity());
  t.fillToCapacity('^');
  EXPECT_EQ(3, t.length());
  EXPECT_EQ(std::string("abc^^^^^^", 9), std::string(t.data(), 9));
}

TEST(TextTest, ReserveKeepsCharactersAndLength) {
  Text t("hello");
  // reserve sets the capacity to exactly 200, moves the NUL to index 200 and keeps growth 20.
  t.reserve(200);
  EXPECT_EQ(200, t.capacity());
  EXPECT_EQ("hello", str(t));
  EXPECT_EQ('\0', *t.at(200));
  EXPECT_EQ(20, t.growth());
}

TEST(TextTest, ReserveOnTextWithoutBuffer) {
  Text t;
  // Even reserve(0) allocates, leaving a buffer of capacity 0 whose at(0) holds NUL.
  t.reserve(0);
  ASSERT_TRUE(t.hasBuffer());
  EXPECT_EQ(0, t.capacity());
  EXPECT_EQ('\0', *t.at(0));
}

TEST(TextTest, SetLengthZeroReusesTheBuffer) {
  Text t(10, 5);
  t.append("abcdef");
  const char* buffer = t.data();
  t.setLength(0);
  // 10 - 0 <= 1 is false, so the append writes into the same buffer.
  t.append("z");
  EXPECT_EQ("z", str(t));
  EXPECT_EQ('\0', *t.at(1));
  EXPECT_EQ(buffer, t.data());
  EXPECT_EQ(10, t.capacity());
}

TEST(TextTest, ReleaseKeepsGrowthAndCanBeRepeated) {
  Text t(10, 7);
  t.append("abc");
  t.release();
  EXPECT_FALSE(t.hasBuffer());
  EXPECT_EQ(0, t.capacity());
  EXPECT_EQ(0, t.length());
  EXPECT_EQ(7, t.growth());
  // Releasing twice is allowed; the next appendChar grows from nothing to 0 + 7 + 1 = 8 with the
  // kept growth.
  t.release();
  t.appendChar('x');
  EXPECT_EQ(8, t.capacity());
  EXPECT_EQ("x", str(t));
}

// --- Appending a Text to itself ---------------------------------------------

TEST(TextTest, SelfAppendWithoutGrowth) {
  Text t("abc");
  // 23 - 3 = 20 <= 3 is false, so the bytes are appended without reallocating.
  t.append(t);
  EXPECT_EQ("abcabc", str(t));
  EXPECT_EQ(23, t.capacity());
}

TEST(TextTest, SelfAppendThatReallocates) {
  Text t(2, 0);
  // 2 - 0 <= 2 gives 2 + 0 + 2 = 4.
  t.append("ab");
  ASSERT_EQ(4, t.capacity());
  // The source is the receiver itself, so its bytes must still read "ab" after its buffer moves
  // during the growth to 4 + 0 + 2 = 6.
  t.append(t);  // 4 - 2 <= 2: grows while reading its own bytes
  EXPECT_EQ("abab", str(t));
  EXPECT_EQ(6, t.capacity());
  EXPECT_EQ('\0', *t.at(4));
}

TEST(TextTest, SelfAssign) {
  Text t("abc");
  t.assign(t);
  EXPECT_EQ("abc", str(t));
}

// --- Storage: geometric behind the fixed steps ------------------------------

// Appending a million bytes one at a time: the capacity follows the fixed
// steps of appendChar at every length, while the buffer is reallocated only
// a few dozen times (half again each time), so the appends cost O(n).
TEST(TextStorageTest, CapacityKeepsItsStepsWhileStorageGrowsGeometrically) {
  Text t(0, 100);
  int64_t expected = 0;
  int32_t storage = t.storage();
  int reallocations = 0;
  for (int32_t i = 0; i < 1000000; ++i) {
    t.appendChar(static_cast<char>('a' + i % 26));
    // This follows the appendChar rule: a step of 101 each time the length reaches the capacity,
    // at lengths 0, 101, 202 and so on.
    if (expected - i < 1) expected += 100 + 1;
    ASSERT_EQ(expected, t.capacity()) << "length " << t.length();
    // The storage is never smaller than the capacity.
    ASSERT_LE(t.capacity(), t.storage());
    if (t.storage() != storage) ++reallocations;
    storage = t.storage();
  }
  // With storage growing by half each time, a million bytes need only a few dozen reallocations,
  // while a fixed step of 101 would need about ten thousand.
  EXPECT_LT(reallocations, 40);
  EXPECT_EQ('a', *t.at(0));
  EXPECT_EQ(static_cast<char>('a' + 999999 % 26), *t.at(999999));
  EXPECT_EQ('\0', *t.at(t.length()));
}

// A first buffer is exactly the size asked for: a Text that never grows
// takes no more memory than before.
TEST(TextStorageTest, FirstBufferIsExact) {
  Text t(37, 5);
  // storage() reports exactly the 37 asked for, 0 after release and 12 after reserve.
  EXPECT_EQ(37, t.storage());
  t.release();
  EXPECT_EQ(0, t.storage());
  t.reserve(12);
  EXPECT_EQ(12, t.storage());
}

// A step that would carry the capacity past the 32-bit limit stops at the
// largest capacity instead of failing (the buffer is reserved, not
// touched).
TEST(TextStorageTest, GrowthPastTheLimitStopsAtTheLargestCapacity) {
  Text t(0, INT32_MAX);
  // The step 0 + INT32_MAX + 1 would pass INT32_MAX, so the capacity stops at kMaxTextCapacity.
  t.appendChar('a');
  EXPECT_EQ(kMaxTextCapacity, t.capacity());
  EXPECT_EQ(1, t.length());
  // With room left below kMaxTextCapacity, the second byte needs no growth.
  t.appendChar('b');
  EXPECT_EQ(kMaxTextCapacity, t.capacity());
  EXPECT_EQ("ab", unit::str(t));
}

}  // namespace
