#include "app/pictures/pictures.h"

#include <optional>
#include <string>

#include "app/draw/escaped_bytes.h"
#include "app/draw/picture_file.h"
#include "app/pictures/state_diagram.h"
#include "app/pictures/trace.h"
#include "app/pictures/trace_picture.h"
#include "app/print/failure.h"
#include "app/print/quoting.h"
#include "app/task/output_file.h"
#include "app/task/run_failure.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"
#include "machine/engine.h"
#include "platform/platform.h"

namespace {

// --dot: the state diagram on standard output; throws a Failure.
void printDiagram(Task& task) {
  loadTask(task, TapesFile::kSkip);
  loadRules(task);
  std::string dot = stateDiagram(task.table, task.rulesText);
  platform::write(dot.data(), static_cast<int32_t>(dot.size()));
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
    return title + "stopped by the step limit after " +
           counted(run.steps, "step", "steps") + ", in state " + stateOf(run);
  }
  if (const char* message = failureMessage(end)) {
    return title + "failed in step " + std::to_string(run.steps + 1) +
           ", in state " + stateOf(run) + ": " + message;
  }
  return title + "halted in state " + stateOf(run) + " after " +
         counted(run.steps, "step", "steps");
}

// --trace: loads and runs the task, makes its picture, and writes the
// output file after a halt; throws a Failure (the step limit fails, as a
// run with --max-steps), the picture made when the run started.
void traceTask(const PicturesSettings& settings, Task& task,
               std::string* picture) {
  loadTask(task);
  loadRules(task);
  startRun(task.run, task.table);
  Trace trace;
  StepResult end = recordTrace(task.table, task.run, settings.maxSteps, &trace);
  *picture = tracePicture(trace, titleOf(task, end));
  std::optional<Failure> failure = runFailure(task, end, settings.maxSteps);
  if (failure) throw *failure;
  // A rules file without rules: nothing ran, and a run writes nothing.
  if (task.table.groups.count() > 0) writeOutputFile(task);
}

}  // namespace

int picturesMode(const PicturesSettings& settings) {
  platform::start();
  Task task;
  task.taskDir = settings.taskDir;
  std::string picture;
  int status = 0;
  try {
    if (settings.dot) {
      printDiagram(task);
    } else {
      traceTask(settings, task, &picture);
    }
  } catch (const Failure& failure) {
    printFailure(failure, settings.explain);
    status = 1;
  }
  // The trace is drawn also when its run failed, to show where.
  if (settings.traceFile != nullptr &&
      (picture.empty() || !writePictureFile(settings.traceFile, picture))) {
    status = 1;
  }
  return platform::finish(status);
}
