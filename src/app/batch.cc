#include "app/batch.h"

#include <thread>
#include <vector>

#include "app/batch_report.h"
#include "app/case_runner.h"
#include "app/cases_file.h"
#include "app/task_loader.h"
#include "files/whole_file.h"
#include "machine/state_table.h"
#include "platform/platform.h"

namespace {

// Sets the table's tape counts from the task file and loads its rules. The
// failure message when that fails, otherwise null.
const char* loadTable(StateTable& table) {
  try {
    TaskItems items;
    readTaskItems(items);
    table.tapeCount = items.inputCount + items.workCount;
    table.workTapeCount = items.workCount;
    loadRules(table, items.rulesName);
  } catch (const char* message) {
    return message;
  }
  return nullptr;
}

// --jobs, or as many as the machine has cores (1 when that is unknown).
int32_t jobsOf(const Options& options) {
  if (options.jobs > 0) return options.jobs;
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int32_t>(cores) : 1;
}

}  // namespace

int runBatch(const std::string& cases, const Options& options) {
  StateTable table;
  // The JSON document is the only output: no refused names printed.
  if (options.json) setRefusedNamesShown(false);
  const char* failure = loadTable(table);
  BatchReport report(options.json, table.workTapeCount);
  if (failure != nullptr) {
    report.loadFailure(failure);
    return 1;
  }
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
