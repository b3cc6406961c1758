// The batch mode (--batch CASES): the task's machine on every case of a
// cases file (app/batch/cases_file.h). The task gives the rules file and
// the tape counts; its tapes file, output file and delay are not used.
// Each case runs from a fresh start with no screen, no key and no pause,
// up to the step limit and within its share of the memory budget, several
// at a time (app/batch/case_runner.h); the report (app/batch/
// batch_report.h) comes in case order, the same whatever the number of
// threads. When standard output fails, the batch stops at once.
#ifndef MULTITAPE_APP_BATCH_BATCH_H_
#define MULTITAPE_APP_BATCH_BATCH_H_

#include <string>

#include "app/batch/batch_settings.h"

// Loads the task of the current directory and runs the cases of the cases
// file's bytes, as the settings say. Returns the exit status: 0 when every
// case passed, 1 when one failed or the task did not load (reported as a
// run reports it), or when standard output failed (platform::outputError
// says why; no case starts after that). The platform must be started.
int runBatch(const std::string& cases, const BatchSettings& settings);

// The whole batch mode: starts the platform, runs the batch and returns
// its exit status (1 also when output was lost).
int batchMode(const std::string& cases, const BatchSettings& settings);

#endif  // MULTITAPE_APP_BATCH_BATCH_H_
