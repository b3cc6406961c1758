// The batch mode (--batch CASES DIR..., or --inputs LETTERS:N): the machine
// of each task directory on every case of a cases file (app/batch/
// cases_file.h), or on every input up to a length (app/batch/
// every_input.h), each compared with what the case expects or with what a
// reference machine does. A task gives the rules file and the tape counts;
// its tapes file, output file and delay are not used. Each case runs from a
// fresh start with no screen, no key and no pause, up to the step limit and
// within its share of the memory budget, several at a time (app/batch/
// case_runner.h), the cases of every directory together; the report
// (app/batch/batch_report.h) comes in the given order, the same whatever
// the number of threads. When standard output fails, the batch stops at
// once. With --plot, the growth table of the one task directory is drawn
// to its file after the report (not when its task did not load).
#ifndef MULTITAPE_APP_BATCH_BATCH_H_
#define MULTITAPE_APP_BATCH_BATCH_H_

#include <string>
#include <vector>

#include "app/batch/batch_plan.h"
#include "app/batch/batch_settings.h"
#include "app/batch/growth.h"

// Runs the cases of the plan (planBatch has read it) and prints the
// report. Returns the exit status: 0 when every case of every directory
// passed, 1 when one failed or a task did not load, or when standard
// output failed (platform::outputError says why; no case starts after
// that). The platform must be started. With --growth, when growths is
// given, it gets the growth table of each directory of the plan, in order
// (app/batch/growth.h: the rows' n, inputs, most steps and most cells, and
// the estimates): the data a picture of the growth is drawn from.
int runBatch(const BatchPlan& plan, const BatchSettings& settings,
             std::vector<Growth>* growths = nullptr);

// The whole batch mode: plans the batch (planBatch: the cases file, the
// reference and the task directories), starts the platform, runs the
// batch, draws the growth table with --plot (app/batch/growth_plot.h)
// and returns its exit status (1 also when output was lost or the plot
// could not be written). When standard output failed it says so on
// standard error ("multitape: write error: " and why). A mistake found
// while planning returns kUsageMistake (app/print/error_lines.h) with
// mistake set, before anything is shown: the platform is not started.
int batchMode(const BatchSettings& settings, std::string* mistake);

#endif  // MULTITAPE_APP_BATCH_BATCH_H_
