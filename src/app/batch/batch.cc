#include "app/batch/batch.h"

#include <algorithm>
#include <chrono>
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

// How often a wait for a case looks whether standard output's reader left.
const std::chrono::milliseconds kLookAtTheReader(100);

// --jobs, or as many as the machine has cores (1 when that is unknown).
int32_t jobsOf(const BatchSettings& settings) {
  if (settings.jobs > 0) return settings.jobs;
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int32_t>(cores) : 1;
}

// --max-memory, or half the physical memory; no budget when that is not
// known.
int64_t budgetOf(const BatchSettings& settings) {
  if (settings.maxMemory > 0) return settings.maxMemory;
  int64_t physical = platform::physicalMemory();
  return physical > 0 ? physical / 2 : kUnlimitedRoom;
}

// What bounds each case: the step limit, and its share of the budget.
CaseLimits limitsOf(const BatchSettings& settings, size_t threads) {
  CaseLimits limits;
  limits.steps = settings.stepLimit;
  limits.bytes =
      budgetOf(settings) / static_cast<int64_t>(std::max<size_t>(threads, 1));
  return limits;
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
  int32_t jobs = jobsOf(settings);
  CaseLimits limits = limitsOf(settings, threadsFor(jobs, list.size()));
  CaseRunner runner(table, list, limits, jobs);
  BatchReport report(settings.json, table.workTapeCount);
  for (size_t i = 0; i < list.size(); ++i) {
    // What is ready reaches standard output before waiting for more;
    // while waiting, a reader that leaves is noticed within a look.
    if (!runner.done(i)) platform::flush();
    while (!runner.waitFor(i, kLookAtTheReader) &&
           !platform::outputReaderGone()) {
    }
    // Standard output failed (its reader left, the disk is full): what
    // follows could not be reported, so it is not run.
    if (platform::outputError() != nullptr) {
      runner.abandon();
      return 1;
    }
    report.add(list[i], runner.take(i));
  }
  return report.finish();
}

int batchMode(const std::string& cases, const BatchSettings& settings) {
  platform::start();
  return platform::finish(runBatch(cases, settings));
}
