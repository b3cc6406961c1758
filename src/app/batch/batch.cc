#include "app/batch/batch.h"

#include <thread>
#include <vector>

#include "app/batch/batch_report.h"
#include "app/batch/case_runner.h"
#include "app/batch/cases_file.h"
#include "app/print/failure.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"
#include "files/whole_file.h"
#include "machine/state_table.h"
#include "platform/platform.h"

namespace {

// --jobs, or as many as the machine has cores (1 when that is unknown).
int32_t jobsOf(const BatchSettings& settings) {
  if (settings.jobs > 0) return settings.jobs;
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int32_t>(cores) : 1;
}

}  // namespace

int runBatch(const std::string& cases, const BatchSettings& settings) {
  // The task's table is shared by the runs of every case; its own run is
  // not used.
  Task task;
  // The JSON document is the only output: no refused names printed.
  if (settings.json) setRefusedNamesPrinted(false);
  try {
    loadTask(task, TapesFile::kSkip);
    loadRules(task);
  } catch (const Failure& failure) {
    reportLoadFailure(failure, settings.json);
    return 1;
  }
  const StateTable& table = task.table;
  int32_t inputCount = table.tapeCount - table.workTapeCount;
  std::vector<Case> list = readCases(cases, inputCount, table.workTapeCount);
  CaseRunner runner(table, list, settings.stepLimit, jobsOf(settings));
  BatchReport report(settings.json, table.workTapeCount);
  for (size_t i = 0; i < list.size(); ++i) {
    // What is ready reaches standard output before waiting for more.
    if (!runner.done(i)) platform::flush();
    report.add(list[i], runner.take(i));
  }
  return report.finish();
}

int batchMode(const std::string& cases, const BatchSettings& settings) {
  platform::start();
  return platform::finish(runBatch(cases, settings));
}
