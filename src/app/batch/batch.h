// The batch mode (--batch CASES DIR..., or --inputs LETTERS:N): the machine
// of each task directory on every case of a cases file (app/batch/
// cases_file.h), or on every input up to a length (app/batch/
// every_input.h), each compared with what the case expects or with what a
// reference machine does. A task gives the rules file and the tape counts;
// its tapes file, output file and delay are not used. Each case runs from a
// fresh start with no screen, no key and no pause, up to the step limit,
// several at a time (app/batch/case_runner.h), the cases of every
// directory together; the report (app/batch/batch_report.h) comes in the
// given order, the same whatever the number of threads. With --plot, the
// growth table of the one task directory is drawn to its file after the
// report (not when its task did not load).
#ifndef MULTITAPE_APP_BATCH_BATCH_H_
#define MULTITAPE_APP_BATCH_BATCH_H_

#include "app/batch/batch_plan.h"
#include "app/batch/batch_settings.h"

// Runs the cases of the plan (planBatch has read it), prints the report
// and writes the plot. Returns the exit status: 0 when every case of every
// directory passed, 1 when one failed, a task did not load or the plot
// could not be written. The platform must be started.
int runBatch(const BatchPlan& plan, const BatchSettings& settings);

// The whole batch mode once planned: starts the platform, runs the batch
// and returns its exit status (1 also when output was lost).
int batchMode(const BatchPlan& plan, const BatchSettings& settings);

#endif  // MULTITAPE_APP_BATCH_BATCH_H_
