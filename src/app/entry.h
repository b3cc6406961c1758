// The guarded part of the program's entry: one Machine, loaded and run.
#ifndef MULTITAPE_APP_ENTRY_H_
#define MULTITAPE_APP_ENTRY_H_

#include <cstdint>
#include <optional>

#include "app/failure.h"
#include "app/printout.h"

// What the command line changes in a run.
struct RunSettings {
  // The task directory as named, for explanations; null: the current one.
  const char* taskDir = nullptr;
  // Above 0: the run stops once it has taken that many steps without
  // halting (see reachedStepLimit).
  int64_t stepLimit = 0;
  // At the step limit the run fails with failure::kStepLimit (--max-steps);
  // otherwise it ends there as if it had halted (the whole-run fuzz target).
  bool stepLimitFails = true;
  // 0 or more: the pause between steps, in place of the task file's delay.
  int32_t delayMs = -1;
  // Keep the run's summary (app/run_summary.h).
  bool summary = false;
};

// What a run leaves to be printed once its Machine is gone.
struct RunReport {
  std::optional<Failure> failure;  // empty after a normal end
  Printout summary;                // empty unless asked for and the run started
};

// Loads and runs the task named in .\work\option.txt. The report is filled
// before the Machine is torn down, also when a failure ends the run.
void runWholeTask(const RunSettings& settings, RunReport* report);

#endif  // MULTITAPE_APP_ENTRY_H_
