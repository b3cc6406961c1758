#include "machine/tape.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "foundation/failure.h"
#include "unit_support.h"

namespace {

using unit::str;

const std::string kLeftEnd = "nelzia uxodit' daleko na levo =) ";
const std::string kBadMove = "takogo perexoda ne suwestvuet";

TEST(TapeTest, NewTapeIsBlankWithHeadOnTheLeftEnd) {
  Tape tape;
  EXPECT_EQ("#^^^^", str(tape.cells));
  EXPECT_EQ(5, tape.cells.length());
  EXPECT_EQ(0, tape.head);
  EXPECT_EQ(100, tape.cells.growth());
}

struct MoveCase {
  std::string cells;  // an input tape's word
  int32_t head;
  char letter;
  std::string after;  // cells 0 .. length - 1
  int32_t headAfter;
  int32_t capacityAfter;  // -1: unchanged
};

TEST(TapeTest, MoveTable) {
  const MoveCase kCases[] = {
      // Blank tape, head on cell 3: R reaches the last cell and grows.
      {"#^^^^", 3, 'R', "#^^^^^^^^", 4, 9},
      // Head on cell 2: R to cell 3, below length - 1: no growth.
      {"#^^^^", 2, 'R', "#^^^^", 3, -1},
      // The one-cell tape '#': R lands beyond the last cell.
      {"#", 0, 'R', "#^^^^", 1, 6},
      // Arriving from the second-to-last cell of a word.
      {"#ab", 1, 'R', "#ab^^^^", 2, 7},
      {"#^^^^", 1, 'L', "#^^^^", 0, -1},
      {"#^^^^", 0, 'C', "#^^^^", 0, -1},
      {"#^^^^", 4, 'C', "#^^^^", 4, -1},
  };
  for (const MoveCase& c : kCases) {
    SCOPED_TRACE(c.cells + " head " + std::to_string(c.head) + " " + c.letter);
    std::unique_ptr<Tape> tape(unit::inputTape(c.cells));
    tape->head = c.head;
    int32_t capacity = tape->cells.capacity();
    EXPECT_EQ(MoveResult::kMoved, tape->move(c.letter));
    EXPECT_EQ(c.after, str(tape->cells));
    EXPECT_EQ(c.headAfter, tape->head);
    EXPECT_EQ(c.capacityAfter < 0 ? capacity : c.capacityAfter,
              tape->cells.capacity());
    // Every cell beyond the length, through the capacity, is a blank.
    for (int32_t i = tape->cells.length(); i <= tape->cells.capacity(); ++i) {
      ASSERT_EQ('^', *tape->cells.at(i)) << "cell " << i;
    }
  }
}

TEST(TapeTest, ContinuedRightMovesGrowByFourAtCells4_8_12) {
  Tape tape;
  tape.head = 3;
  for (int step = 0; step < 12; ++step) {
    tape.move('R');
    int32_t expected = tape.head < 8 ? 9 : tape.head < 12 ? 13 : 17;
    if (tape.head >= 4) {
      ASSERT_EQ(expected, tape.cells.length());
    }
    ASSERT_LT(tape.head, tape.cells.length() - 1) << "head " << tape.head;
  }
  EXPECT_EQ(15, tape.head);
  EXPECT_EQ(17, tape.cells.length());
  EXPECT_EQ('#', *tape.cells.at(0));
  EXPECT_EQ(std::string(16, '^'), str(tape.cells).substr(1));
}

TEST(TapeTest, GrowthKeepsWrittenCells) {
  Tape tape;
  for (int i = 0; i < 30; ++i) {
    *tape.cells.at(tape.head) = static_cast<char>('a' + i % 26);
    tape.move('R');
  }
  std::string cells = str(tape.cells);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(static_cast<char>('a' + i % 26), cells[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(0, (tape.cells.length() - 5) % 4);
}

// A growth of the storage takes the bytes it gains from the room (nothing
// while the first 105 cells hold the tape); one that needs more than the
// room raises bad_alloc and leaves the tape and the room as they were.
TEST(TapeTest, StorageGrowthTakesItsBytesFromTheRoom) {
  Tape tape;
  int64_t room = 1000;
  for (int32_t step = 1; step <= 400; ++step) {
    int32_t storage = tape.cells.storage();
    int64_t before = room;
    ASSERT_EQ(MoveResult::kMoved, tape.move('R', room)) << "step " << step;
    ASSERT_EQ(before - (tape.cells.storage() - storage), room)
        << "step " << step;
  }
  EXPECT_EQ(1000 + 105 - tape.cells.storage(), room);
  // A storage grows by half at least: far more than 10 bytes.
  room = 10;
  for (int step = 0; step < 1000; ++step) {
    std::string cells = str(tape.cells);
    int32_t head = tape.head;
    int32_t capacity = tape.cells.capacity();
    int32_t storage = tape.cells.storage();
    try {
      tape.move('R', room);
    } catch (const std::bad_alloc&) {
      EXPECT_EQ(10, room);
      EXPECT_EQ(cells, str(tape.cells));
      EXPECT_EQ(head, tape.head);
      EXPECT_EQ(capacity, tape.cells.capacity());
      EXPECT_EQ(storage, tape.cells.storage());
      return;
    }
    ASSERT_EQ(10, room);
  }
  ADD_FAILURE() << "the storage did not grow";
}

// A head near the 32-bit limit: the capacity a growth asks for never
// passes kMaxTextCapacity and is never computed past INT32_MAX; a growth
// that cannot be raises bad_alloc before anything changes (a room of 0
// keeps the one that could from allocating gigabytes).
TEST(TapeTest, GrowthNearTheLimitFailsWithoutOverflow) {
  const int32_t kHeads[] = {kMaxTextCapacity - 6, kMaxTextCapacity - 5,
                            INT32_MAX - 5, INT32_MAX - 1, INT32_MAX};
  for (int32_t head : kHeads) {
    SCOPED_TRACE(head);
    Tape tape;
    tape.head = head;
    int64_t room = 0;
    EXPECT_THROW(tape.move('R', room), std::bad_alloc);
    EXPECT_EQ(head, tape.head);
    EXPECT_EQ(0, room);
    EXPECT_EQ("#^^^^", str(tape.cells));
    EXPECT_EQ(105, tape.cells.storage());
  }
  // The longest word a tape starts from has the capacity of the growth
  // rule, and its cell after the capacity is still a 32-bit count.
  EXPECT_EQ(0, (kLongestTapeWord - 105) % 101);
  EXPECT_LE(kLongestTapeWord, kMaxTextCapacity);
  EXPECT_GT(int64_t{kLongestTapeWord} + 101, kMaxTextCapacity);
}

TEST(TapeTest, LeftFromCellZeroFails) {
  Tape tape;
  EXPECT_EQ(MoveResult::kOffLeftEnd, tape.move('L'));
  EXPECT_EQ(0, tape.head);
  EXPECT_EQ(kLeftEnd, std::string(failure::kLeftEnd));
}

TEST(TapeTest, LeftBoundIsIndexZeroWhateverCellZeroHolds) {
  Tape tape;
  *tape.cells.at(0) = 'x';
  tape.head = 1;
  EXPECT_EQ(MoveResult::kMoved, tape.move('L'));
  EXPECT_EQ(0, tape.head);
  EXPECT_EQ(MoveResult::kOffLeftEnd, tape.move('L'));
}

TEST(TapeTest, OtherLettersFailAndChangeNothing) {
  for (char letter : std::string("rlcX0^ #\0\xC3", 10)) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(letter)));
    Tape tape;
    tape.head = 3;  // R from here would grow the tape
    EXPECT_EQ(MoveResult::kNoSuchMove, tape.move(letter));
    EXPECT_EQ(3, tape.head);
    EXPECT_EQ("#^^^^", str(tape.cells));
  }
  EXPECT_EQ(kBadMove, std::string(failure::kBadMove));
}

// A million right moves: the tape shows at every step what it always has
// (four blanks more each time the head reaches its last cell, every cell
// past the head a blank, the capacity as before), while its buffer is
// reallocated only a few dozen times, so the moves cost O(n) whatever the
// state of the heap.
TEST(TapeTest, RightMovesGrowTheStorageGeometrically) {
  Tape tape;
  int32_t length = 5;
  int32_t capacity = tape.cells.capacity();
  int reallocations = 0;
  int32_t storage = tape.cells.storage();
  for (int32_t step = 1; step <= 1000000; ++step) {
    ASSERT_EQ(MoveResult::kMoved, tape.move('R'));
    if (tape.head >= length - 1) {
      length += 4;
      capacity = tape.head + 5;
    }
    ASSERT_EQ(length, tape.cells.length()) << "step " << step;
    ASSERT_EQ(step, tape.head);
    ASSERT_EQ(capacity, tape.cells.capacity()) << "step " << step;
    ASSERT_EQ('^', *tape.cells.at(length - 1)) << "step " << step;
    if (tape.cells.storage() != storage) ++reallocations;
    storage = tape.cells.storage();
  }
  EXPECT_LT(reallocations, 40);
  std::string cells = str(tape.cells);
  EXPECT_EQ('#', cells[0]);
  EXPECT_EQ(std::string::npos, cells.find_first_not_of('^', 1));
}

}  // namespace
