// What the command line changes in a batch run (app/batch/batch.h): the
// options of the batch mode. A new option of --batch gets its field here,
// and app/cli/main.cc fills it from the Options.
#ifndef MULTITAPE_APP_BATCH_BATCH_SETTINGS_H_
#define MULTITAPE_APP_BATCH_BATCH_SETTINGS_H_

#include <cstdint>
#include <vector>

#include "app/task/run_failure.h"

// How the report is written.
enum class ReportForm {
  kTable,  // a line per case, then the totals
  kJson,   // --json: one JSON document
  kCsv,    // --csv: the table of the task directories, as CSV
};

struct BatchSettings {
  // The task directories, native paths as given, in order; empty: the
  // current directory alone.
  std::vector<const char*> taskDirs;
  // The cases file as the command line names it (for its mistakes); null
  // with --inputs.
  const char* casesName = nullptr;
  // --inputs LETTERS:N as given, every input in place of a cases file;
  // null with --batch.
  const char* inputs = nullptr;
  // --reference: the reference machine's task directory; null: none.
  const char* reference = nullptr;
  // Every case is stopped after this many steps (--max-steps).
  int64_t maxSteps = kDefaultStepLimit;
  ReportForm form = ReportForm::kTable;
  // --all: with --inputs, every case printed, not only the failed ones.
  bool all = false;
  // --growth: the table of how steps and cells grow with the input.
  bool growth = false;
  // --plot: with --growth, the growth table drawn to this file, a native
  // path relative to the starting directory; null: no plot.
  const char* plotFile = nullptr;
  // Cases run at a time (--jobs); 0: as many as the machine has cores.
  // Never more than kMostJobs (app/batch/case_runner.h).
  int32_t jobs = 0;
  // The memory budget in bytes (--max-memory); 0: half the physical
  // memory. The cases running at once share it equally: a case whose
  // tapes' storage would take more than its share fails, out of memory.
  int64_t maxMemory = 0;
};

#endif  // MULTITAPE_APP_BATCH_BATCH_SETTINGS_H_
