/*
 * Runs one task from start to end and records how it ended in report. Failures are caught here, so
 * the summary is still taken after a failed run.
 */
#include "app/entry.h"

#include "app/machine.h"
#include "app/run_sequence.h"
#include "app/run_summary.h"
#include "app/task_loader.h"
#include "foundation/text.h"

void runWholeTask(const RunSettings& settings, RunReport* report) {
  Machine machine;
  // Settings are copied in before loadTask, so they already hold while the task loads.
  machine.taskDir = settings.taskDir;
  machine.stepLimit = settings.stepLimit;
  machine.stepLimitFails = settings.stepLimitFails;
  try {
    Text rulesName;
    Text outputName;
    loadTask(machine, rulesName, outputName);
    // Set after loadTask so that a delay given on the command line overrides the task file's.
    if (settings.delayMs >= 0) machine.delayMs = settings.delayMs;
    runTask(machine, rulesName, outputName);
  } catch (const Failure& failure) {
    report->failure = failure;
  }
  if (settings.summary) summarizeRun(machine.run, report->summary);
}
