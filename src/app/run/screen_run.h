// ScreenRun: one run of a task on the screen, the record the run mode and
// its step loop work on: the task loaded (its table and the run of it),
// the console, and how the steps are paced and limited.
#ifndef MULTITAPE_APP_RUN_SCREEN_RUN_H_
#define MULTITAPE_APP_RUN_SCREEN_RUN_H_

#include <cstdint>

#include "app/task/task.h"
#include "console/console_surface.h"

struct ScreenRun {
  // The console takes the attribute the console had at start.
  ScreenRun();
  ScreenRun(const ScreenRun&) = delete;
  ScreenRun& operator=(const ScreenRun&) = delete;

  Task task;  // the table, the run's tapes and state, the delay
  ConsoleSurface console;
  bool stepMode = true;   // every step waits for a key until a space
  int64_t stepLimit = 0;  // steps before the run stops; 0: no limit
  // At the step limit the run fails (kStepLimit) rather than ending as if
  // it had halted.
  bool stepLimitFails = false;
};

#endif  // MULTITAPE_APP_RUN_SCREEN_RUN_H_
