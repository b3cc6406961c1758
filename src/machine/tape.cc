#include "machine/tape.h"

#include <cstdint>
#include <new>

Tape::Tape() : head(0), farthest(0) {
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
  if (head > kMaxTextCapacity - 6) {
    throw std::bad_alloc();  // no room for a bigger tape
  }
  // The head reaches the last cell (or one beyond): four more blanks, and
  // the storage for them taken from the room when it must grow.
  int32_t capacity = head + 6;
  int64_t grown = int64_t{cells.storageFor(capacity)} - cells.storage();
  if (grown > room) throw std::bad_alloc();  // beyond the run's room
  room -= grown;
  head += 1;
  if (head > farthest) farthest = head;
  cells.reserve(capacity);
  cells.fillToCapacity('^');
  cells.setLength(cells.length() + 4);
  return MoveResult::kMoved;
}
