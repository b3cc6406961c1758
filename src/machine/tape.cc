#include "machine/tape.h"

#include <cstdint>
#include <new>

Tape::Tape() : head(0), farthest(0) {
  cells.append("#^^^^");
}

Tape::Tape(const Text& word) : Tape() {
  cells.setLength(0);
  cells.appendEach(word.data(), word.length());
  // Blanks beyond the word, for the cells a move to the right adds.
  cells.fillToCapacity('^');
}

MoveResult Tape::move(char letter) {
  if (letter == 'C') return MoveResult::kMoved;
  if (letter == 'L') {
    if (head == 0) return MoveResult::kOffLeftEnd;
    head -= 1;
    return MoveResult::kMoved;
  }
  if (letter != 'R') return MoveResult::kNoSuchMove;
  if (head > INT32_MAX - 5)
    throw std::bad_alloc();  // no room for a bigger tape
  head += 1;
  if (head > farthest) farthest = head;
  if (head < cells.length() - 1) return MoveResult::kMoved;
  // The head reached the last cell (or one beyond): four more blanks.
  cells.reserve(head + 5);
  cells.fillToCapacity('^');
  cells.setLength(cells.length() + 4);
  return MoveResult::kMoved;
}
