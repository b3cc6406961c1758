// Machine: the record of the program's one run. It owns the state table and
// the run of it, and what the screen and the keys need.
#ifndef MULTITAPE_APP_MACHINE_H_
#define MULTITAPE_APP_MACHINE_H_

#include <cstdint>

#include "console/console_surface.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

// Members are torn down in the reverse order: the run (tapes, symbol row)
// before the state table its current state points into.
struct Machine {
  Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  StateTable table;  // the rules, with the tape and work tape counts
  RunState run;      // the tapes and the current state
  int32_t delayMs;   // pause between steps in continuous running
  ConsoleSurface console;
  bool stepMode;      // every step waits for a key until a space
  int64_t stepLimit;  // steps before the run stops; 0: no limit
  // At the step limit the run fails (kStepLimit) rather than ending as if
  // it had halted.
  bool stepLimitFails;
  // The task directory as the command line named it; null: the current one.
  const char* taskDir;
};

#endif  // MULTITAPE_APP_MACHINE_H_
