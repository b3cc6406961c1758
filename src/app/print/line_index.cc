/*
 * Maps a byte offset in a text to its 1-based line by recording every line feed's offset once,
 * then binary searching them.
 */
#include "app/print/line_index.h"

#include <algorithm>

LineIndex::LineIndex(const Text& text) {
  for (int32_t i = 0; i < text.length(); ++i) {
    if (*text.at(i) == '\n') feeds_.push_back(i);
  }
}

int32_t LineIndex::lineOf(int32_t offset) const {
  auto before = std::lower_bound(feeds_.begin(), feeds_.end(), offset);
  return 1 + static_cast<int32_t>(before - feeds_.begin());
}
