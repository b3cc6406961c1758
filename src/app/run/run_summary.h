// The run's summary that --stats prints after the run: the steps taken, the
// state the run ended in and every tape as the last step left it, with a
// mark under its head's cell:
//
//   steps taken: 4
//   final state: end
//   tape 0: #ab^^^^
//              | head on cell 3
//
// After a failure the state is the failing step's and the tapes are as that
// step left them (the writes done, the heads before the failing tape moved).
#ifndef MULTITAPE_APP_RUN_RUN_SUMMARY_H_
#define MULTITAPE_APP_RUN_RUN_SUMMARY_H_

#include "app/print/printout.h"
#include "machine/run_state.h"

// Replaces what summary holds by the run's summary, one line feed after
// each line; leaves it empty for a run that never started (a failure while
// loading, a rules file without rules).
void summarizeRun(const RunState& run, Printout& summary);

#endif  // MULTITAPE_APP_RUN_RUN_SUMMARY_H_
