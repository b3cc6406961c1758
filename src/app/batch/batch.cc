#include "app/batch/batch.h"

#include <thread>
#include <vector>

#include "app/batch/batch_report.h"
#include "app/batch/case_runner.h"
#include "app/batch/growth_picture.h"
#include "app/draw/growth_plot.h"
#include "app/draw/picture_file.h"
#include "platform/platform.h"

namespace {

// --jobs, or as many as the machine has cores (1 when that is unknown).
int32_t jobsOf(const BatchSettings& settings) {
  if (settings.jobs > 0) return settings.jobs;
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int32_t>(cores) : 1;
}

// Every directory that runs, on its cases; the tables are shared by the
// runs of all their cases.
RunPlan runPlanOf(const BatchPlan& plan, const BatchSettings& settings) {
  RunPlan runs;
  runs.cases = &plan.cases.cases;
  runs.reference = plan.reference ? &plan.reference->table : nullptr;
  runs.stepLimit = settings.stepLimit;
  for (const auto& d : plan.directories) {
    if (!d->runs()) continue;
    MachineCases machine;
    machine.table = &d->task.table;
    machine.inputs = d->inputs.get();
    machine.count = plan.caseCount(*d);
    runs.machines.push_back(machine);
  }
  return runs;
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
  RunPlan runs = runPlanOf(plan, settings);
  CaseRunner runner(runs, jobsOf(settings));
  BatchReport report(settings, plan);
  size_t next = 0;
  for (const auto& d : plan.directories) {
    report.beginDirectory(*d);
    size_t count = d->runs() ? plan.caseCount(*d) : 0;
    for (size_t k = 0; k < count; ++k, ++next) {
      // What is ready reaches standard output before waiting for more.
      if (!runner.done(next)) platform::flush();
      CaseResult result = runner.take(next);
      const Case& c = d->inputs ? result.generated : plan.cases.cases[k];
      report.add(c, result);
    }
    report.endDirectory();
  }
  int status = report.finish();
  if (growths != nullptr) *growths = report.growths();
  return status;
}

int batchMode(const BatchPlan& plan, const BatchSettings& settings) {
  platform::start();
  std::vector<Growth> growths;
  int status = runBatch(plan, settings, &growths);
  if (!plotGrowth(plan, settings, growths)) status = 1;
  return platform::finish(status);
}
