#include "app/entry.h"

#include <utility>

#include "app/machine.h"
#include "app/run_sequence.h"
#include "app/run_summary.h"
#include "app/task_loader.h"
#include "foundation/text.h"

namespace {

// Loads and runs; returns the failure message, null after a normal end. A
// delay of 0 or more replaces the task file's.
const char* loadAndRun(Machine& machine, int32_t delayMs) {
  try {
    Text rulesName;
    Text outputName;
    loadTask(machine, rulesName, outputName);
    if (delayMs >= 0) machine.delayMs = delayMs;
    runTask(machine, rulesName, outputName);
  } catch (const char* message) {
    return message;
  }
  return nullptr;
}

}  // namespace

const char* runWholeTask(int64_t stepLimit) {
  Machine machine;
  machine.stepLimit = stepLimit;
  return loadAndRun(machine, -1);
}

void runWholeTask(const RunSettings& settings, RunReport* report) {
  Machine machine;
  machine.taskDir = settings.taskDir;
  if (settings.maxSteps > 0) {
    machine.stepLimit = settings.maxSteps;
    machine.stepLimitFails = true;
  }
  report->failure = loadAndRun(machine, settings.delayMs);
  if (report->failure != nullptr) {
    report->explanation = std::move(machine.explanation);
  }
  if (settings.summary) summarizeRun(machine.run, report->summary);
}
