#include "app/debug/debug.h"

#include <cstdio>

#include "app/debug/break_list.h"
#include "app/debug/debugger.h"
#include "app/print/failure.h"
#include "app/task/output_file.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"
#include "console/display.h"
#include "foundation/text_conversion.h"
#include "platform/control_bytes.h"
#include "platform/platform.h"

namespace {

// A failure while loading: printed as a run prints it, explained.
int failedToLoad(const Failure& failure) {
  platform::start();
  printFailure(failure, true);
  return platform::finish(1);
}

// "stopped at step N in state S" on standard error; a byte of the name
// that could act as a control code shows as '?'.
void sayWhereStopped(const RunState& run) {
  std::string name = stringOf(*run.stateName);
  platform::maskUserBytes(name.data(), name.size(), &name[0], true);
  std::string line = "stopped at step " + std::to_string(run.steps) +
                     " in state " + name + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// After the last view: the output file when the run halted. Returns the
// exit status.
int leave(Debugger& debugger, Leaving leaving, const Task& task) {
  // The last view stays; what follows begins on a line of its own.
  platform::write("\n");
  if (leaving == Leaving::kQuit) {
    int status = platform::finish(1);
    sayWhereStopped(task.run);
    return status;
  }
  if (debugger.endFailed()) return platform::finish(1);
  try {
    writeOutputFile(task);
  } catch (const Failure& failure) {
    printFailure(failure, true);
    return platform::finish(1);
  }
  return platform::finish(0);
}

// From the listing to the leaving key.
int debugTask(Task& task, BreakList& breaks, const DebugSettings& settings) {
  platform::start();
  printListing(task.table.groups);
  if (task.table.groups.count() == 0) return platform::finish(0);
  int key = platform::readCommand();
  if (key == 'q' || key == platform::kEndOfKeys) {
    int status = platform::finish(1);
    sayWhereStopped(task.run);
    return status;
  }
  Debugger debugger(task, breaks, settings.maxSteps, task.delayMs);
  return leave(debugger, debugger.run(), task);
}

}  // namespace

int debugMode(const DebugSettings& settings, std::string* mistake) {
  Task task;
  task.taskDir = settings.taskDir;
  try {
    loadTask(task);
    loadRules(task);
  } catch (const Failure& failure) {
    return failedToLoad(failure);
  }
  if (settings.delayMs >= 0) task.delayMs = settings.delayMs;
  startRun(task.run, task.table);
  BreakList breaks(task);
  for (const std::string& value : settings.breaks) {
    if (!breaks.add(value, mistake)) return kUsageMistake;
  }
  return debugTask(task, breaks, settings);
}
