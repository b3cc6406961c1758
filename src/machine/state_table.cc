#include "machine/state_table.h"

#include <cstring>

Transition::Transition(int32_t tapeCount, int32_t workTapeCount)
    : nextGroup(-1), writeSources(nullptr) {
  // Slot arrays of exactly T and W entries: a rule never gets more, and a
  // table of many rules stays small.
  readSets.grow(tapeCount);
  writes.grow(workTapeCount);
  Text empty;
  for (int32_t i = 0; i < tapeCount; ++i) readSets.pushCopy(&empty);
  for (int32_t i = 0; i < workTapeCount; ++i) writes.pushCopy(&empty);
}

Transition::~Transition() {
  delete[] writeSources;
  next.release();
  moves.release();
  writes.clear();
  readSets.clear();
}

StateGroup::StateGroup(int32_t tapeCount, int32_t workTapeCount)
    : tapeCount(tapeCount), workTapeCount(workTapeCount) {}

StateGroup::~StateGroup() {
  transitions.clear();
  name.release();
}

namespace {

bool accepts(const Text& set, char symbol) {
  int32_t n = set.length();
  const char* bytes = set.data();
  // Most sets hold one symbol: no call for those.
  if (n <= 1) return n == 0 || bytes[0] == symbol;
  return std::memchr(bytes, symbol, static_cast<size_t>(n)) != nullptr;
}

}  // namespace

int32_t findTransition(const StateGroup& group, const Text& row) {
  const char* symbols = row.data();
  for (int32_t t = 0; t < group.transitions.count(); ++t) {
    const PtrList<Text>& sets = group.transitions[t]->readSets;
    int32_t j = 0;
    while (j < sets.count() && accepts(*sets[j], symbols[j])) ++j;
    if (j == sets.count()) return t;
  }
  return -2;
}

namespace {

void appendJoined(Text& out, const PtrList<Text>& items) {
  for (int32_t i = 0; i < items.count(); ++i) {
    if (i > 0) out.appendChar(',');
    out.append(*items[i]);
  }
}

}  // namespace

void appendTransitionText(Text& out, const Transition& transition) {
  out.append("[");
  appendJoined(out, transition.readSets);
  out.append("] |-> [");
  appendJoined(out, transition.writes);
  out.append("] ");
  out.append(transition.moves);
  out.append(" ");
  out.append(transition.next);
}
