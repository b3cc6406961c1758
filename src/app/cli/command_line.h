// The command line: multitape [OPTION]... [TASK_DIR].
//
// GNU conventions: --name, --name=value or --name value; the short forms -h,
// -V and -j, which may be bundled (-hV) and take a value attached or apart
// (-j4, -j 4); options and TASK_DIR in any order; "--" ends the options.
// Long names are written in full (no abbreviations), so that a name added
// later never changes what an existing command line means. A repeated
// option counts as its last value. -h and -V end the reading at once, as in
// GNU tools: what follows them is not looked at.
//
// Values are plain decimal digits (no sign, no blanks, nothing after them)
// within their range: N of --max-steps 1 .. 2^63-1, MS of --delay
// 0 .. 2^31-1, N of --jobs 1 .. 2^31-1. CASES is any name but the empty
// one.
//
// Combinations that would do nothing are mistakes too:
// - --json and --jobs only with --batch;
// - --check runs nothing: not with --batch, --max-steps, --delay, --stats;
// - --batch shows no steps and never waits: not with --delay, --stats,
//   --explain (its table says what happened in each case);
// - --debug is a mode of its own: not with --check, --batch, --stats;
//   --break only with --debug, and each --break counts (not only the last).
#ifndef MULTITAPE_APP_CLI_COMMAND_LINE_H_
#define MULTITAPE_APP_CLI_COMMAND_LINE_H_

#include <cstdint>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool version = false;
  // The task directory as given (a native path), or null: the current one.
  // Points into argv.
  const char* taskDir = nullptr;
  int64_t maxSteps = 0;  // 0: no step limit given
  int32_t delay = -1;    // -1: the task file's delay
  bool stats = false;
  bool explain = false;
  bool check = false;
  const char* batchCases = nullptr;  // the cases file; null: no batch run
  bool json = false;
  int32_t jobs = 0;  // 0: as many as the machine has cores
  bool debug = false;
  // Every value of --break, in order (the option may be repeated). Point
  // into argv.
  std::vector<const char*> breaks;
};

// Reads argv[1] .. argv[argc - 1] into options. On a usage mistake returns
// false and sets mistake to one line naming it (without the program name);
// options then holds what was read up to the mistake.
bool parseCommandLine(int argc, const char* const* argv, Options* options,
                      std::string* mistake);

// What --help prints: the usage, every option, and the version.
std::string helpText();
// What --version prints: "multitape " and the version, one line.
std::string versionText();
// The mistake of a task directory that cannot be entered.
std::string cannotEnterMistake(const char* taskDir);
// The mistake of a cases file that cannot be read.
std::string cannotReadCasesMistake(const char* name);
// The two lines for standard error: the mistake, then where help is.
std::string usageErrorText(const std::string& mistake);
// The line for standard error when the help or the version cannot be
// written to standard output: "multitape: write error: " and the system's
// reason.
std::string writeErrorText(const char* reason);

#endif  // MULTITAPE_APP_CLI_COMMAND_LINE_H_
