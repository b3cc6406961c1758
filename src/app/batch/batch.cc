#include "app/batch/batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/batch/batch_report.h"
#include "app/batch/case_runner.h"
#include "app/batch/growth_plot.h"
#include "app/draw/growth_plot_picture.h"
#include "app/draw/picture_file.h"
#include "app/print/error_lines.h"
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

// Every directory that runs, on its cases; the tables are shared by the
// runs of all their cases. Every run (a reference's too) has the step
// limit and its share of the budget: the budget split equally between the
// runs that go on at once.
RunPlan runPlanOf(const BatchPlan& plan, const BatchSettings& settings,
                  int32_t jobs) {
  RunPlan runs;
  runs.cases = &plan.casesFile.cases;
  runs.reference = plan.reference ? &plan.reference->table : nullptr;
  size_t total = 0;
  for (const auto& d : plan.directories) {
    if (!d->runs()) continue;
    MachineCases machine;
    machine.table = &d->task.table;
    machine.inputs = d->inputs.get();
    machine.count = plan.caseCount(*d);
    total += machine.count;
    runs.machines.push_back(machine);
  }
  size_t threads = std::max<size_t>(threadsFor(jobs, total), 1);
  runs.limits.steps = settings.maxSteps;
  runs.limits.bytes = budgetOf(settings) / static_cast<int64_t>(threads);
  return runs;
}

// Waits for run i. What is ready reaches standard output before waiting
// for more; while waiting, a reader that leaves is noticed within a look.
// False when standard output failed (its reader left, the disk is full).
bool waitForRun(CaseRunner& runner, size_t i) {
  if (!runner.done(i)) platform::flush();
  while (!runner.waitFor(i, kLookAtTheReader) &&
         !platform::outputReaderGone()) {
  }
  return platform::outputError() == nullptr;
}

// --plot: the growth table of the one task directory drawn to its file,
// unless its task did not run (nothing to draw). False when the file cannot
// be written.
bool plotGrowth(const BatchPlan& plan, const BatchSettings& settings,
                const std::vector<Growth>& growths) {
  if (settings.plotFile == nullptr || growths.empty()) return true;
  const BatchDirectory& d = *plan.directories.front();
  if (!d.runs()) return true;
  GrowthPlot plot = growthPlotOf(growths.front(), d.name);
  return writePictureFile(settings.plotFile, growthPlotPicture(plot));
}

}  // namespace

int runBatch(const BatchPlan& plan, const BatchSettings& settings,
             std::vector<Growth>* growths) {
  int32_t jobs = jobsOf(settings);
  RunPlan runs = runPlanOf(plan, settings, jobs);
  CaseRunner runner(runs, jobs);
  BatchReport report(settings, plan);
  size_t next = 0;
  for (const auto& d : plan.directories) {
    report.beginDirectory(*d);
    size_t count = d->runs() ? plan.caseCount(*d) : 0;
    for (size_t k = 0; k < count; ++k, ++next) {
      // Standard output failed: what follows could not be reported, so it
      // is not run.
      if (!waitForRun(runner, next)) {
        runner.abandon();
        return 1;
      }
      CaseResult result = runner.take(next);
      const Case& c = d->inputs ? result.generated : plan.casesFile.cases[k];
      report.add(c, result);
    }
    report.endDirectory();
  }
  int status = report.finish();
  if (growths != nullptr) *growths = report.growths();
  return status;
}

int batchMode(const BatchSettings& settings, std::string* mistake) {
  BatchPlan plan;
  if (!planBatch(settings, &plan, mistake)) return kUsageMistake;
  platform::start();
  std::vector<Growth> growths;
  int status = runBatch(plan, settings, &growths);
  if (!plotGrowth(plan, settings, growths)) status = 1;
  status = platform::finish(status);
  // A batch stops when standard output fails, and says so.
  if (const char* reason = platform::outputError()) {
    std::fputs(writeErrorText(reason).c_str(), stderr);
  }
  return status;
}
