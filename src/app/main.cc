// multitape: a console simulator for multi-tape Turing machines. The task is
// named in .\work\option.txt of the task directory: the current directory,
// or the one the command line names (app/command_line.h).
#include <cstdio>
#include <string>

#include "app/batch.h"
#include "app/cases_file.h"
#include "app/check.h"
#include "app/command_line.h"
#include "app/entry.h"
#include "platform/platform.h"

namespace {

// Help, version and usage mistakes are written before the platform layer
// starts, so they leave the terminal and the keyboard mode untouched.
int print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int usageError(const std::string& mistake) {
  std::fputs(usageErrorText(mistake).c_str(), stderr);
  return 2;
}

// After the run, before the prompt: the failure line, with --explain the
// line that says where it comes from, and with --stats the run's summary.
int reportEnding(const RunReport& report, const Options& options) {
  if (report.failure) printFailure(*report.failure, options.explain);
  if (!report.summary.empty()) {
    // After a failure line output stands at the start of a line; after the
    // end banner it does not.
    platform::write(report.failure ? "\n" : "\n\n");
    report.summary.print();
  }
  return report.failure ? 1 : 0;
}

// Runs the task, then the closing prompt waits for the space key.
int run(const Options& options) {
  platform::start();
  RunSettings settings;
  settings.taskDir = options.taskDir;
  settings.stepLimit = options.maxSteps;
  settings.delayMs = options.delay;
  settings.summary = options.stats;
  RunReport ending;
  runWholeTask(settings, &ending);
  int status = reportEnding(ending, options);
  platform::write("\n\npress SPACE\n");
  while (platform::readKey() != platform::kSpaceKey) {
  }
  return platform::finish(status);
}

// Loads the task, prints its listing and warnings; no prompt.
int check(const Options& options) {
  platform::start();
  CheckReport report;
  checkWholeTask(options.taskDir, &report);
  return platform::finish(printCheckReport(report));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string mistake;
  if (!parseCommandLine(argc, argv, &options, &mistake)) {
    return usageError(mistake);
  }
  if (options.help) return print(helpText());
  if (options.version) return print(versionText());
  // The cases file is named as on any command line: relative to the
  // directory the program was started in, not to TASK_DIR.
  std::string cases;
  if (options.batchCases != nullptr &&
      !readCasesFile(options.batchCases, &cases)) {
    return usageError(cannotReadCasesMistake(options.batchCases));
  }
  if (options.taskDir != nullptr &&
      !platform::enterDirectory(options.taskDir)) {
    return usageError(cannotEnterMistake(options.taskDir));
  }
  if (options.batchCases != nullptr) {
    platform::start();
    return platform::finish(runBatch(cases, options));
  }

  if (options.check) return check(options);
  return run(options);
}
