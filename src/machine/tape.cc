#include "machine/tape.h"

#include <cstdint>
#include <new>

#include "foundation/failure.h"

Tape::Tape() : head(0) {
  cells.append("#^^^^");
}

void Tape::move(char letter) {
  if (letter == 'C') return;
  if (letter == 'L') {
    head -= 1;
    if (head < 0) failure::raise(failure::kLeftEnd);
    return;
  }
  if (letter != 'R') failure::raise(failure::kBadMove);
  if (head > INT32_MAX - 5)
    throw std::bad_alloc();  // no room for a bigger tape
  head += 1;
  if (head < cells.length() - 1) return;
  // The head reached the last cell (or one beyond): four more blanks.
  cells.reserve(head + 5);
  cells.fillToCapacity('^');
  cells.setLength(cells.length() + 4);
}
