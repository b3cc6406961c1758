// What the command line changes in a batch run (app/batch/batch.h): the
// options of the batch mode. A new option of --batch gets its field here,
// and app/cli/main.cc fills it from the Options.
#ifndef MULTITAPE_APP_BATCH_BATCH_SETTINGS_H_
#define MULTITAPE_APP_BATCH_BATCH_SETTINGS_H_

#include <cstdint>

// The step limit of every case when --max-steps does not give one.
const int64_t kBatchStepLimit = 10000000;

struct BatchSettings {
  // Every case is stopped after this many steps (--max-steps).
  int64_t stepLimit = kBatchStepLimit;
  // The report as one JSON document (--json), not as a table.
  bool json = false;
  // Cases run at a time (--jobs); 0: as many as the machine has cores.
  // Never more than kMostJobs (app/batch/case_runner.h).
  int32_t jobs = 0;
  // The memory budget in bytes (--max-memory); 0: half the physical
  // memory. The cases running at once share it equally: a case whose
  // tapes' storage would take more than its share fails, out of memory.
  int64_t maxMemory = 0;
};

#endif  // MULTITAPE_APP_BATCH_BATCH_SETTINGS_H_
