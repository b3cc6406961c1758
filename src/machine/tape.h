// Tape: one tape of the machine, a row of one-byte cells and the head's
// index. Bounded on the left by cell 0; on the right it grows by four blanks
// whenever the head reaches its last cell. '#' marks the left end and '^' is
// the blank.
#ifndef MULTITAPE_MACHINE_TAPE_H_
#define MULTITAPE_MACHINE_TAPE_H_

#include <cstdint>

#include "foundation/text.h"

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
  explicit Tape(const Text& word);
  Tape(const Tape&) = delete;
  Tape& operator=(const Tape&) = delete;

  // Moves the head by a move letter: 'L', 'R' or 'C'.
  MoveResult move(char letter);

  Text cells;  // cells 0 .. length() - 1 are the tape
  int32_t head;
  // The largest head position so far: the cells the head reached are
  // 0 .. farthest (the space a run used on this tape).
  int32_t farthest;
};

#endif  // MULTITAPE_MACHINE_TAPE_H_
