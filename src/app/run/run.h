// The run mode, the program's default: loads the task, prints the listing,
// waits for a key, clears the console, runs the machine step by step on the
// screen (app/run/step_loop.h) and writes the work tapes, one per line, to
// the output file; then the failure line or the summary, and the closing
// prompt.
#ifndef MULTITAPE_APP_RUN_RUN_H_
#define MULTITAPE_APP_RUN_RUN_H_

#include <optional>

#include "app/print/failure.h"
#include "app/print/printout.h"
#include "app/run/run_settings.h"

// What a run leaves to be printed once its ScreenRun is gone.
struct RunReport {
  std::optional<Failure> failure;  // empty after a normal end
  Printout summary;                // empty unless asked for and the run started
};

// Loads and runs the task named in .\work\option.txt of the current
// directory: the listing, the key before the run, the step views, the end
// banner and the output file. The report is filled before the ScreenRun is
// torn down, also when a failure ends the run. A rules file without rules
// ends the run right after the (empty) listing.
void runWholeTask(const RunSettings& settings, RunReport* report);

// The whole run mode: starts the platform, runs the task, prints the
// failure line (and with settings.explain where it comes from) and the
// summary, then "press SPACE", and waits for the space key. Returns the
// exit status: 1 after a failure (or when output was lost), 0 otherwise.
int runMode(const RunSettings& settings);

#endif  // MULTITAPE_APP_RUN_RUN_H_
