// Tape: one tape of the machine, a row of one-byte cells and the head's
// index. Bounded on the left by cell 0; on the right it grows by four blanks
// whenever the head reaches its last cell. '#' marks the left end and '^' is
// the blank. A tape whose storage grows takes the bytes from a room its
// caller keeps (a batch case's share of memory), checked only then.
#ifndef MULTITAPE_MACHINE_TAPE_H_
#define MULTITAPE_MACHINE_TAPE_H_

#include <cstdint>

#include "foundation/text.h"

// The room of a run without a limit of its own: only memory bounds it.
constexpr int64_t kUnlimitedRoom = INT64_MAX;

// The longest word a tape can start from: the capacity its cells get by
// their growth rule (105, then steps of 101) stays a 32-bit count, with the
// cell after it, so a tape's capacity is always the rule's, never one cut
// at kMaxTextCapacity. Loading refuses a longer word before making
// anything of it.
constexpr int32_t kLongestTapeWord = 105 + (INT32_MAX - 1 - 105) / 101 * 101;

// What a move did to the head.
enum class MoveResult {
  kMoved,       // 'L', 'R' or 'C' was carried out
  kOffLeftEnd,  // 'L' on cell 0: the head stays there
  kNoSuchMove,  // any other letter: nothing changed
};

struct Tape {
  // A blank tape "#^^^^" with the head on the left end.
  Tape();
  // An input tape: the bytes of a word of the tapes file, the head on cell 0.
  // The word is at most kLongestTapeWord bytes long.
  explicit Tape(const Text& word);
  Tape(const char* word, int32_t length);
  Tape(const Tape&) = delete;
  Tape& operator=(const Tape&) = delete;

  // Moves the head by a move letter: 'L', 'R' or 'C'. A tape whose cells'
  // storage grows takes the bytes it gains from `room`; a growth beyond
  // the room raises std::bad_alloc, as memory that runs out does, before
  // anything is allocated. Inline but for the growth: the engine moves
  // every head at every step.
  MoveResult move(char letter, int64_t& room) {
    if (letter == 'C') return MoveResult::kMoved;
    if (letter == 'L') {
      if (head == 0) return MoveResult::kOffLeftEnd;
      head -= 1;
      return MoveResult::kMoved;
    }
    if (letter != 'R') return MoveResult::kNoSuchMove;
    // Below the cell before the last, the head moves within the tape.
    if (head < cells.length() - 2) {
      head += 1;
      if (head > farthest) farthest = head;
      return MoveResult::kMoved;
    }
    return moveRightAndGrow(room);
  }
  // The same without a room of its own.
  MoveResult move(char letter) {
    int64_t room = kUnlimitedRoom;
    return move(letter, room);
  }

  Text cells;  // cells 0 .. length() - 1 are the tape
  int32_t head;
  // The largest head position so far: the cells the head reached are
  // 0 .. farthest (the space a run used on this tape).
  int32_t farthest;

 private:
  // 'R' onto the last cell or beyond it: four more blanks.
  MoveResult moveRightAndGrow(int64_t& room);
};

#endif  // MULTITAPE_MACHINE_TAPE_H_
