#include "app/run/run.h"

#include "app/run/run_summary.h"
#include "app/run/screen_run.h"
#include "app/run/step_loop.h"
#include "app/task/output_file.h"
#include "app/task/run_failure.h"
#include "app/task/task_loader.h"
#include "console/display.h"
#include "machine/engine.h"
#include "platform/platform.h"

namespace {

// The run sequence, from the files to the output file; throws a Failure.
void runTask(ScreenRun& screen, int32_t delayMs) {
  Task& task = screen.task;
  loadTask(task);
  if (delayMs >= 0) task.delayMs = delayMs;
  loadRules(task);
  printListing(task.table.groups);
  if (task.table.groups.count() == 0) return;

  startRun(task.run, task.table);
  platform::readKey();
  screen.console.clearScreen();
  StepResult end = runStepLoop(screen);
  // Without stepLimitFails the step limit ends the run as a halt does.
  if (end.outcome != StepOutcome::kStepLimit || screen.stepLimitFails) {
    std::optional<Failure> failure = runFailure(task, end, screen.stepLimit);
    if (failure) throw *failure;
  }

  platform::write("\n\n __ END __");
  writeOutputFile(task);
}

// After the run, before the prompt: the failure line, with --explain the
// line that says where it comes from, and with --stats the run's summary.
int printEnding(const RunReport& report, bool explain) {
  if (report.failure) printFailure(*report.failure, explain);
  if (!report.summary.empty()) {
    // After a failure line output stands at the start of a line; after the
    // end banner it does not.
    platform::write(report.failure ? "\n" : "\n\n");
    report.summary.print();
  }
  return report.failure ? 1 : 0;
}

}  // namespace

void runWholeTask(const RunSettings& settings, RunReport* report) {
  ScreenRun screen;
  screen.task.taskDir = settings.taskDir;
  screen.stepLimit = settings.maxSteps;
  screen.stepLimitFails = settings.stepLimitFails;
  try {
    runTask(screen, settings.delayMs);
  } catch (const Failure& failure) {
    report->failure = failure;
  }
  if (settings.stats) summarizeRun(screen.task.run, report->summary);
}

int runMode(const RunSettings& settings) {
  platform::start();
  RunReport report;
  runWholeTask(settings, &report);
  int status = printEnding(report, settings.explain);
  platform::write("\n\npress SPACE\n");
  while (platform::readKey() != platform::kSpaceKey) {
  }
  return platform::finish(status);
}
