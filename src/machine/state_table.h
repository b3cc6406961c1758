// The state table: one StateGroup per state name that begins a rule, holding
// that state's Transitions in rules-file order. Once built and prepared it is
// only read, so one table serves any number of runs, also on several threads
// at once.
#ifndef MULTITAPE_MACHINE_STATE_TABLE_H_
#define MULTITAPE_MACHINE_STATE_TABLE_H_

#include <cstdint>
#include <memory>

#include "foundation/ptr_list.h"
#include "foundation/text.h"

// Transition::nextGroupIndex of a next state that has no rules: entering it
// halts the machine.
constexpr int32_t kHalt = -1;
// findTransition's result when no rule of the group accepts the symbols:
// no rule's index (the step's outcome is then StepOutcome::kNoRule).
constexpr int32_t kNoRuleIndex = -2;

// A write action is one number: 0 .. T - 1 copies the symbol that tape had
// under its head at the start of the step; a negative number writes a
// literal byte, encoded by literalWrite.
inline int32_t literalWrite(char byte) {
  return -1 - static_cast<unsigned char>(byte);
}
// The symbol a write action puts on its work tape, given the symbols under
// the heads at the start of the step.
inline char writtenSymbol(int32_t action, const char* row) {
  return action >= 0 ? row[action] : static_cast<char>(-1 - action);
}
// Appends a write action as the rules file would give it: the literal byte,
// or '\' and the tape number.
void appendWriteText(Text& out, int32_t action);

// One rule: T read sets, W write actions, T move letters and a next state.
// The read sets and the move letters are kept inside the listing text, so
// a rule costs about what its text does, however many tapes there are.
struct Transition {
  // T read sets and W write actions, to be filled by the parser.
  Transition(int32_t tapeCount, int32_t workTapeCount);
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  // The rule's text as the listing and the step view show it: "[" read
  // sets "] |-> [" write actions "] " move letters, a blank and the next
  // state, e.g. "[a,,01] |-> [\0,x] RCL q1".
  Text listingText;
  Text nextStateName;     // the next state's name, as written
  int32_t tapeCount;      // T
  int32_t workTapeCount;  // W
  // Where in listingText the move letters begin.
  int32_t movesAt;
  // The index of the next state's group, or kHalt; filled once the table is
  // complete (see prepareTable).
  int32_t nextGroupIndex;
  // Where the rule stands in the rules file: the byte offset of its first
  // word, the state. Its line is counted only when someone asks.
  int32_t sourceAt;
  // T + W numbers: for each tape i, where read set i ends in listingText
  // (it begins after the '[' or the comma before it); then the W write
  // actions.
  std::unique_ptr<int32_t[]> setEndsThenWrites;

  // Read set i is listingText[readSetStart(i), readSetEnd(i)): the bytes
  // tape i accepts; an empty set accepts every byte.
  int32_t readSetStart(int32_t i) const {
    return i == 0 ? 1 : setEndsThenWrites[i - 1] + 1;
  }
  int32_t readSetEnd(int32_t i) const { return setEndsThenWrites[i]; }
  // The write action for work tape i (tape T - W + i).
  int32_t writeAction(int32_t i) const {
    return setEndsThenWrites[tapeCount + i];
  }
  // The T move letters, as written.
  const char* moves() const { return listingText.data() + movesAt; }
  // Whether every read set accepts the symbol of row (one per tape).
  bool accepts(const char* row) const;
};

struct StateGroup {
  StateGroup(int32_t tapeCount, int32_t workTapeCount);
  StateGroup(const StateGroup&) = delete;
  StateGroup& operator=(const StateGroup&) = delete;

  Text name;
  PtrList<Transition> transitions;
  int32_t tapeCount;
  int32_t workTapeCount;
};

// The rules of a machine with T tapes, the last W of them work tapes.
struct StateTable {
  explicit StateTable(int32_t tapeCount = 0, int32_t workTapeCount = 0)
      : tapeCount(tapeCount), workTapeCount(workTapeCount) {}
  StateTable(const StateTable&) = delete;
  StateTable& operator=(const StateTable&) = delete;

  PtrList<StateGroup> groups;  // in order of each state's first rule
  int32_t tapeCount;           // T
  int32_t workTapeCount;       // W
};

// Calls f(group index, rule) for every rule of the table, state by state.
template <typename F>
void forEachRule(const StateTable& table, F f) {
  for (int32_t g = 0; g < table.groups.count(); ++g) {
    const PtrList<Transition>& rules = table.groups[g]->transitions;
    for (int32_t t = 0; t < rules.count(); ++t) f(g, *rules[t]);
  }
}

// Index of the first transition of the group whose read sets all accept
// the symbols of row (one per tape), or kNoRuleIndex when none does.
int32_t findTransition(const StateGroup& group, const Text& row);

#endif  // MULTITAPE_MACHINE_STATE_TABLE_H_
