// A batch run (--batch CASES): the task's machine on every case of a cases
// file (app/cases_file.h). The task gives the rules file and the tape
// counts; its tapes file, output file and delay are not used. Each case
// runs from a fresh start with no screen, no key and no pause, up to the
// step limit, several at a time; the report (app/batch_report.h) comes in
// case order, the same whatever the number of threads.
#ifndef MULTITAPE_APP_BATCH_H_
#define MULTITAPE_APP_BATCH_H_

#include <cstdint>
#include <string>

#include "app/command_line.h"

// The step limit of every case when --max-steps does not give one.
const int64_t kBatchStepLimit = 10000000;

// Loads the task of the current directory and runs the cases of the cases
// file's bytes, as options say (--max-steps, --json, --jobs). Returns the
// exit status: 0 when every case passed, 1 when one failed or the task did
// not load (reported as a run reports it). The platform must be started.
int runBatch(const std::string& cases, const Options& options);

#endif  // MULTITAPE_APP_BATCH_H_
