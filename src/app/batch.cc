#include "app/batch.h"

#include <thread>
#include <vector>

#include "app/batch_report.h"
#include "app/case_runner.h"
#include "app/cases_file.h"
#include "app/failure.h"
#include "app/machine.h"
#include "app/run_sequence.h"
#include "app/task_loader.h"
#include "files/whole_file.h"
#include "machine/state_table.h"
#include "platform/platform.h"

namespace {

// Loads the task without its tapes file, and its rules.
void loadMachine(Machine& machine) {
  Text rulesName;
  Text outputName;
  loadTask(machine, rulesName, outputName, TapesFile::kSkip);
  Text rules;
  loadRules(machine, rulesName, rules);
}

// --jobs, or as many as the machine has cores (1 when that is unknown).
int32_t jobsOf(const Options& options) {
  if (options.jobs > 0) return options.jobs;
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int32_t>(cores) : 1;
}

}  // namespace

int runBatch(const std::string& cases, const Options& options) {
  // The machine's table is shared by the runs of every case; its own run
  // is not used.
  Machine machine;
  const StateTable& table = machine.table;
  // The JSON document is the only output: no refused names printed.
  if (options.json) setRefusedNamesShown(false);
  try {
    loadMachine(machine);
  } catch (const Failure& failure) {
    BatchReport(options.json, table.workTapeCount).loadFailure(failure);
    return 1;
  }
  BatchReport report(options.json, table.workTapeCount);
  int32_t inputCount = table.tapeCount - table.workTapeCount;
  std::vector<Case> list = readCases(cases, inputCount, table.workTapeCount);
  int64_t limit = options.maxSteps > 0 ? options.maxSteps : kBatchStepLimit;
  CaseRunner runner(table, list, limit, jobsOf(options));
  for (size_t i = 0; i < list.size(); ++i) {
    // What is ready reaches standard output before waiting for more.
    if (!runner.done(i)) platform::flush();
    report.add(list[i], runner.take(i));
  }
  return report.finish();
}
