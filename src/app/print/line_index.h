// LineIndex: the line of a byte of a text, for the places that explanations
// and warnings name. Built once over the text (where its line feeds stand),
// each look-up is a binary search, so thousands of warnings stay cheap.
#ifndef MULTITAPE_APP_PRINT_LINE_INDEX_H_
#define MULTITAPE_APP_PRINT_LINE_INDEX_H_

#include <cstdint>
#include <vector>

#include "foundation/text.h"

class LineIndex {
 public:
  explicit LineIndex(const Text& text);

  // The line of the byte at offset: 1 + the line feeds before it.
  int32_t lineOf(int32_t offset) const;

 private:
  std::vector<int32_t> feeds_;  // the offsets of the line feeds, in order
};

#endif  // MULTITAPE_APP_PRINT_LINE_INDEX_H_
