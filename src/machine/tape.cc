#include "machine/tape.h"

#include <cstdint>
#include <new>

Tape::Tape() : head(0) {
  cells.append("#^^^^");
}

Tape::Tape(const Text& word) : Tape(word.data(), word.length()) {}

Tape::Tape(const char* word, int32_t length) : Tape() {
  cells.setLength(0);
  cells.appendEach(word, length);
  // Blanks beyond the word, for the cells a move to the right adds.
  cells.fillToCapacity('^');
}

MoveResult Tape::moveRightAndGrow(int64_t& room) {
  if (head > INT32_MAX - 5)
    throw std::bad_alloc();  // no room for a bigger tape
  head += 1;
  // The head reached the last cell (or one beyond): four more blanks.
  int64_t grown = int64_t{head} + 5 - cells.capacity();
  if (grown > room) throw std::bad_alloc();  // beyond the run's room
  room -= grown;
  cells.reserve(head + 5);
  cells.fillToCapacity('^');
  cells.setLength(cells.length() + 4);
  return MoveResult::kMoved;
}
