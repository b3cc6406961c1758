#include "machine/state_table.h"

#include <cstring>

void appendWriteText(Text& out, int32_t action) {
  if (action >= 0) {
    out.appendChar('\\').appendInt(action);
  } else {
    out.appendChar(writtenSymbol(action, nullptr));  // a literal reads no row
  }
}

Transition::Transition(int32_t tapeCount, int32_t workTapeCount)
    : tapeCount(tapeCount),
      workTapeCount(workTapeCount),
      movesAt(0),
      nextGroupIndex(kHalt),
      sourceAt(0),
      setEndsThenWrites(tapeCount + workTapeCount > 0
                            ? new int32_t[tapeCount + workTapeCount]()
                            : nullptr) {}

namespace {

bool acceptsSymbol(const char* set, int32_t n, char symbol) {
  // Most sets hold one symbol: no call for those.
  if (n <= 1) return n == 0 || set[0] == symbol;
  return std::memchr(set, symbol, static_cast<size_t>(n)) != nullptr;
}

}  // namespace

bool Transition::accepts(const char* row) const {
  const char* text = listingText.data();
  int32_t start = 1;  // after the '['
  for (int32_t i = 0; i < tapeCount; ++i) {
    int32_t end = setEndsThenWrites[i];
    if (!acceptsSymbol(text + start, end - start, row[i])) return false;
    start = end + 1;  // after the comma
  }
  return true;
}

StateGroup::StateGroup(int32_t tapeCount, int32_t workTapeCount)
    : tapeCount(tapeCount), workTapeCount(workTapeCount) {
  // Room for the first rule only: in machines with many states most states
  // have one or two rules. The list grows in its usual steps after that.
  transitions.grow(1);
}

int32_t findTransition(const StateGroup& group, const Text& row) {
  const char* symbols = row.data();
  for (int32_t t = 0; t < group.transitions.count(); ++t) {
    if (group.transitions[t]->accepts(symbols)) return t;
  }
  return kNoRuleIndex;
}
