// multitape: a console simulator for multi-tape Turing machines. The task is
// named in .\work\option.txt of the task directory: the current directory,
// or the one the command line names (app/cli/command_line.h). main reads
// the command line and hands over to one mode: a run (app/run), --check
// (app/check), --batch (app/batch), a picture (app/pictures), --debug
// (app/debug) or --lsp (app/lsp), each with its own settings.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/batch/batch.h"
#include "app/check/check.h"
#include "app/cli/command_line.h"
#include "app/debug/debug.h"
#include "app/lsp/lsp.h"
#include "app/pictures/pictures.h"
#include "app/print/error_lines.h"
#include "app/run/run.h"
#include "platform/platform.h"

namespace {

// Help, version and usage mistakes are written before the platform layer
// starts, so they leave the terminal and the keyboard mode untouched. Help
// and version that cannot be written (a full disk, a closed pipe) are
// reported as other command-line tools report them.
int print(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0) {
    return 0;
  }
  std::fputs(writeErrorText(std::strerror(errno)).c_str(), stderr);
  return 1;
}

int usageError(const std::string& mistake) {
  std::fputs(usageErrorText(mistake).c_str(), stderr);
  return kUsageMistake;
}

// A mode that found a mistake of the command line (kUsageMistake) has
// said what it is.
int endOfMode(int status, const std::string& mistake) {
  return mistake.empty() ? status : usageError(mistake);
}

RunSettings runSettingsOf(const Options& options) {
  RunSettings settings;
  settings.taskDir = options.taskDir;
  settings.maxSteps = options.maxSteps;
  settings.delayMs = static_cast<int32_t>(options.delay);
  settings.stats = options.stats;
  settings.explain = options.explain;
  return settings;
}

DebugSettings debugSettingsOf(const Options& options) {
  DebugSettings settings;
  settings.taskDir = options.taskDir;
  settings.maxSteps = options.maxSteps;
  settings.delayMs = static_cast<int32_t>(options.delay);
  settings.breaks.assign(options.breaks.begin(), options.breaks.end());
  return settings;
}

BatchSettings batchSettingsOf(const Options& options) {
  BatchSettings settings;
  settings.taskDirs = options.taskDirs;
  settings.casesName = options.batchCases;
  settings.inputs = options.inputs;
  settings.reference = options.reference;
  if (options.maxSteps > 0) settings.maxSteps = options.maxSteps;
  settings.form = options.json  ? ReportForm::kJson
                  : options.csv ? ReportForm::kCsv
                                : ReportForm::kTable;
  settings.all = options.all;
  settings.growth = options.growth;
  settings.plotFile = options.plotFile;
  settings.jobs = static_cast<int32_t>(options.jobs);
  settings.maxMemory = options.maxMemory;
  return settings;
}

PicturesSettings picturesSettingsOf(const Options& options) {
  PicturesSettings settings;
  settings.taskDir = options.taskDir;
  settings.dot = options.dot;
  settings.traceFile = options.traceFile;
  if (options.maxSteps > 0) settings.maxSteps = options.maxSteps;
  settings.explain = options.explain;
  return settings;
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
  if (options.lsp) return lspMode();
  if (options.batchCases != nullptr || options.inputs != nullptr) {
    int status = batchMode(batchSettingsOf(options), &mistake);
    return endOfMode(status, mistake);
  }
  if (options.taskDir != nullptr &&
      !platform::enterDirectory(options.taskDir)) {
    return usageError(cannotEnterMistake(options.taskDir));
  }
  if (options.check) return checkMode(options.taskDir);
  if (options.dot || options.traceFile != nullptr) {
    return picturesMode(picturesSettingsOf(options));
  }
  if (options.debug) {
    int status = debugMode(debugSettingsOf(options), &mistake);
    return endOfMode(status, mistake);
  }
  return runMode(runSettingsOf(options));
}
