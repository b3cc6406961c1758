// What the command line changes in a run (app/run/run.h): the options of
// the run mode. A new option of a run gets its field here, and
// app/cli/main.cc fills it from the Options.
#ifndef MULTITAPE_APP_RUN_RUN_SETTINGS_H_
#define MULTITAPE_APP_RUN_RUN_SETTINGS_H_

#include <cstdint>

struct RunSettings {
  // The task directory as named, for explanations; null: the current one.
  const char* taskDir = nullptr;
  // Above 0: the run stops once it has taken that many steps without
  // halting (see reachedStepLimit). --max-steps.
  int64_t maxSteps = 0;
  // At the step limit the run fails with failure::kStepLimit (--max-steps);
  // otherwise it ends there as if it had halted (the whole-run fuzz target).
  bool stepLimitFails = true;
  // 0 or more: the pause between steps, in place of the task file's delay.
  // --delay.
  int32_t delayMs = -1;
  // Keep the run's summary (app/run/run_summary.h) and print it. --stats.
  bool stats = false;
  // Print what a failure comes from after its message. --explain.
  bool explain = false;
};

#endif  // MULTITAPE_APP_RUN_RUN_SETTINGS_H_
