// Machine: the record of one run. It owns the state table and the tapes;
// the current state points at a name inside the state table.
#ifndef MULTITAPE_APP_MACHINE_H_
#define MULTITAPE_APP_MACHINE_H_

#include <cstdint>

#include "console/console_surface.h"
#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "machine/state_table.h"
#include "machine/tape.h"

struct Machine {
  Machine();
  // Releases the output, the tapes, the symbol row and the state table, in
  // this order.
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  PtrList<StateGroup> groups;  // the state table, in order of first rule
  int32_t currentGroup;        // index in groups of the current state's group
  int32_t tapeCount;           // T: all tapes
  int32_t workTapeCount;       // W: the last W tapes are work tapes
  int32_t delayMs;             // pause between steps in continuous running
  Text currentSymbols;         // symbol i is under the head of tape i
  const Text* currentState;    // not owned: a name inside the state table
  PtrList<Tape> tapes;         // input tapes, then work tapes
  Text output;                 // the work tapes, collected at the end
  ConsoleSurface console;
  bool stepMode;      // every step waits for a key until a space
  int64_t stepLimit;  // steps before the run stops; 0: no limit
};

#endif  // MULTITAPE_APP_MACHINE_H_
