// Helpers for the unit tests of the run mode: a ScreenRun built from tape
// words and rules text, and its step loop run as a run does.
#ifndef MULTITAPE_TESTS_UNIT_RUN_SUPPORT_H_
#define MULTITAPE_TESTS_UNIT_RUN_SUPPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/run/screen_run.h"
#include "app/run/step_loop.h"
#include "machine/engine.h"
#include "unit_support.h"

namespace unit {

// Loads the task's table and tapes and starts its run (unit::loadMachine).
inline void loadMachine(ScreenRun& screen,
                        const std::vector<std::string>& inputs,
                        int32_t workTapes, const std::string& rules) {
  loadMachine(screen.task.table, screen.task.run, inputs, workTapes, rules);
}

// Runs the step loop and throws its failure, as the run does.
inline void runOnScreen(ScreenRun& screen) {
  if (const char* message = failureMessage(runStepLoop(screen))) {
    throw Failed{message};
  }
}

}  // namespace unit

#endif  // MULTITAPE_TESTS_UNIT_RUN_SUPPORT_H_
