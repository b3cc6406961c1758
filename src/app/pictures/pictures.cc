#include "app/pictures/pictures.h"

#include <optional>
#include <string>

#include "app/draw/escaped_bytes.h"
#include "app/draw/picture_file.h"
#include "app/pictures/state_diagram.h"
#include "app/pictures/trace.h"
#include "app/pictures/trace_picture.h"
#include "app/print/failure.h"
#include "app/task/output_file.h"
#include "app/task/step_explanations.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"
#include "foundation/failure.h"
#include "machine/engine.h"
#include "platform/platform.h"

namespace {

int printDiagram(const PicturesSettings& settings) {
  Task task;
  task.taskDir = settings.taskDir;
  try {
    loadTask(task, TapesFile::kSkip);
    loadRules(task);
  } catch (const Failure& failure) {
    printFailure(failure, settings.explain);
    return 1;
  }
  std::string dot = stateDiagram(task.table, task.rulesText);
  platform::write(dot.data(), static_cast<int32_t>(dot.size()));
  return 0;
}

std::string steps(int64_t n) {
  return std::to_string(n) + (n == 1 ? " step" : " steps");
}

std::string stateOf(const RunState& run) {
  return "'" + escapedBytes(*run.stateName) + "'";
}

// The picture's title: the rules file and what the run did.
std::string titleOf(const Task& task, const StepResult& end) {
  const RunState& run = task.run;
  std::string title = escapedBytes(task.rulesName) + ": ";
  if (run.stateName == nullptr) return title + "no rules, nothing ran";
  if (end.outcome == StepOutcome::kStepLimit) {
    return title + "stopped by the step limit after " + steps(run.steps) +
           ", in state " + stateOf(run);
  }
  if (const char* message = failureMessage(end)) {
    return title + "failed in step " + std::to_string(run.steps + 1) +
           ", in state " + stateOf(run) + ": " + message;
  }
  return title + "halted in state " + stateOf(run) + " after " +
         steps(run.steps);
}

// Throws the Failure the run's end stands for, if any: a failing step, or
// the step limit, as a run with --max-steps.
void throwIfFailed(const Task& task, const StepResult& end, int64_t limit) {
  if (end.outcome == StepOutcome::kStepLimit) {
    throw Failure(failure::kStepLimit, explainStepLimit(limit, task.run));
  }
  if (const char* message = failureMessage(end)) {
    throw Failure(message, explainStep(end, task.table, task.run,
                                       task.rulesName, task.rulesText));
  }
}

// Loads and runs the task, makes its picture, and writes the output file
// after a halt; throws a Failure, the picture made when the run started.
void traceTask(const PicturesSettings& settings, Task& task,
               std::string* picture) {
  loadTask(task);
  loadRules(task);
  startRun(task.run, task.table);
  Trace trace;
  StepResult end = recordTrace(task.table, task.run, settings.maxSteps, &trace);
  *picture = tracePicture(trace, titleOf(task, end));
  throwIfFailed(task, end, settings.maxSteps);
  // A rules file without rules: nothing ran, and a run writes nothing.
  if (task.table.groups.count() > 0) writeOutputFile(task);
}

int printTrace(const PicturesSettings& settings) {
  Task task;
  task.taskDir = settings.taskDir;
  std::string picture;
  std::optional<Failure> failure;
  try {
    traceTask(settings, task, &picture);
  } catch (const Failure& caught) {
    failure = caught;
  }
  if (failure) printFailure(*failure, settings.explain);
  if (picture.empty()) return 1;
  if (!writePictureFile(settings.traceFile, picture)) return 1;
  return failure ? 1 : 0;
}

}  // namespace

int picturesMode(const PicturesSettings& settings) {
  platform::start();
  int status = settings.dot ? printDiagram(settings) : printTrace(settings);
  return platform::finish(status);
}
