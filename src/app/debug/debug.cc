#include "app/debug/debug.h"

#include <cstdio>

#include "app/debug/break_list.h"
#include "app/debug/debugger.h"
#include "app/print/error_lines.h"
#include "app/print/failure.h"
#include "app/task/output_file.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"
#include "console/display.h"
#include "foundation/text_conversion.h"
#include "platform/platform.h"

namespace {

// "stopped at step N in state S" on standard error; a byte of the name
// that could act as a control code is masked as '?'.
void sayWhereStopped(const RunState& run) {
  std::string line = "stopped at step " + std::to_string(run.steps) +
                     " in state " + maskedForMessage(stringOf(*run.stateName)) +
                     "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Quitting (q, or the end of the keys): no output file, exit status 1.
int quit(const Task& task) {
  int status = platform::finish(1);
  sayWhereStopped(task.run);
  return status;
}

// From the listing to the leaving key, then the output file when the run
// halted. Returns the exit status; throws a Failure when the output file
// cannot be written.
int debugTask(Task& task, BreakList& breaks, const DebugSettings& settings) {
  printListing(task.table.groups);
  if (task.table.groups.count() == 0) return platform::finish(0);
  int key = platform::readCommand();
  if (key == 'q' || key == platform::kEndOfKeys) return quit(task);
  Debugger debugger(task, breaks, settings.maxSteps, task.delayMs);
  Leaving leaving = debugger.run();
  // The last view stays; what follows begins on a line of its own.
  platform::write("\n");
  if (leaving == Leaving::kQuit) return quit(task);
  if (debugger.endFailed()) return platform::finish(1);
  writeOutputFile(task);
  return platform::finish(0);
}

}  // namespace

int debugMode(const DebugSettings& settings, std::string* mistake) {
  Task task;
  task.taskDir = settings.taskDir;
  bool started = false;
  try {
    loadTask(task);
    loadRules(task);
    if (settings.delayMs >= 0) task.delayMs = settings.delayMs;
    startRun(task.run, task.table);
    BreakList breaks(task);
    for (const std::string& value : settings.breaks) {
      if (!breaks.add(value, mistake)) return kUsageMistake;
    }
    platform::start();
    started = true;
    return debugTask(task, breaks, settings);
  } catch (const Failure& failure) {
    // The task does not load, or the output file cannot be written:
    // printed as a run prints it, with where it comes from.
    if (!started) platform::start();
    printFailure(failure, true);
    return platform::finish(1);
  }
}
