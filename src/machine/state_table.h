// The state table: one StateGroup per state name that begins a rule, holding
// that state's Transitions in rules-file order.
#ifndef MULTITAPE_MACHINE_STATE_TABLE_H_
#define MULTITAPE_MACHINE_STATE_TABLE_H_

#include <cstdint>

#include "foundation/ptr_list.h"
#include "foundation/text.h"

// One rule: T read sets, W write actions, T move letters and a next state.
struct Transition {
  // T read sets and W write actions, all empty.
  Transition(int32_t tapeCount, int32_t workTapeCount);
  ~Transition();
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  // Read set i: the bytes tape i accepts; an empty set accepts every byte.
  PtrList<Text> readSets;
  // Write action i for work tape i: one literal byte, or '\' and the number
  // of the tape whose current symbol is copied.
  PtrList<Text> writes;
  Text moves;  // one move letter per tape, as written
  Text next;   // the next state's name

  // Filled once the table is complete (see prepareTable):
  // the index of the next state's group, or -1 when it has none (halt);
  int32_t nextGroup;
  // per work tape, the tape number a write copies from, or -1 - byte for a
  // literal byte;
  int32_t* writeSources;
  // the transition text as the listing and the step view show it.
  Text shown;
};

struct StateGroup {
  StateGroup(int32_t tapeCount, int32_t workTapeCount);
  ~StateGroup();
  StateGroup(const StateGroup&) = delete;
  StateGroup& operator=(const StateGroup&) = delete;

  Text name;
  PtrList<Transition> transitions;
  int32_t tapeCount;
  int32_t workTapeCount;
};

// Index of the first transition of the group whose read sets all accept
// the symbols of row (one per tape), or -2 when none does.
int32_t findTransition(const StateGroup& group, const Text& row);

// Appends the transition text: "[" read sets "] |-> [" write actions "] "
// move letters, a blank and the next state, e.g. "[a,,01] |-> [\0,x] RCL q1".
void appendTransitionText(Text& out, const Transition& transition);

#endif  // MULTITAPE_MACHINE_STATE_TABLE_H_
