// RunState: one run of a state table, everything a run changes: the tapes, the
// symbol under each head, the current state and the steps taken. The state
// table is only read while a run goes on, so many runs can share one table,
// also on several threads at once (each RunState used by one thread at a time).
#ifndef MULTITAPE_MACHINE_RUN_STATE_H_
#define MULTITAPE_MACHINE_RUN_STATE_H_

#include <cstdint>

#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "machine/state_table.h"
#include "machine/tape.h"

struct RunState {
  RunState()
      : groupIndex(kHalt), stateName(nullptr), steps(0), room(kUnlimitedRoom) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  PtrList<Tape> tapes;    // T tapes: the input tapes, then the W work tapes
  Text symbols;           // symbol i is under the head of tape i
  int32_t groupIndex;     // the current state's group in the table, or kHalt
  const Text* stateName;  // the current state's name, inside the state table
  int64_t steps;          // steps completed
  // The bytes the tapes' storage may still grow by, all together
  // (Tape::move); a growth past it raises std::bad_alloc. Unlimited unless
  // the caller sets it (a batch case's share of the memory budget).
  int64_t room;
};

// Appends count blank work tapes after the input tapes.
void addWorkTapes(RunState& run, int32_t count);

// Puts a run whose T tapes are in place at the start: every head on its
// tape's left end, so the symbol row is T '#'; the state is the table's
// first, no step taken. With an empty table the run has halted already.
void startRun(RunState& run, const StateTable& table);

// True once the run has entered a state without rules.
inline bool halted(const RunState& run) {
  return run.groupIndex == kHalt;
}

#endif  // MULTITAPE_MACHINE_RUN_STATE_H_
