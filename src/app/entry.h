// The guarded part of the program's entry: one Machine, loaded and run.
#ifndef MULTITAPE_APP_ENTRY_H_
#define MULTITAPE_APP_ENTRY_H_

#include <cstdint>

#include "app/printout.h"

// Loads and runs the task named in .\work\option.txt. The Machine is torn
// down before this returns, also when a failure message leaves the run; the
// message is returned then, null after a normal end. A stepLimit above 0
// stops the run after that many steps as if it had halted.
const char* runWholeTask(int64_t stepLimit = 0);

// What the command line changes in a run.
struct RunSettings {
  // The task directory as named, for explanations; null: the current one.
  const char* taskDir = nullptr;
  // Above 0: the run fails with failure::kStepLimit once it has taken that
  // many steps without halting (see reachedStepLimit).
  int64_t maxSteps = 0;
  // 0 or more: the pause between steps, in place of the task file's delay.
  int32_t delayMs = -1;
  // Keep the run's summary (app/run_summary.h).
  bool summary = false;
};

// What a run leaves to be printed once its Machine is gone.
struct RunReport {
  const char* failure = nullptr;  // the failure message; null: normal end
  Printout explanation;           // where the failure comes from
  Printout summary;               // empty unless asked for and the run started
};

// The same with the command line's settings: the report is filled before
// the Machine is torn down.
void runWholeTask(const RunSettings& settings, RunReport* report);

#endif  // MULTITAPE_APP_ENTRY_H_
