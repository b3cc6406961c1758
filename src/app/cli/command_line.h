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
// 0 .. 2^31-1, N of --jobs 1 .. 2^31-1 (more than the batch runs at a time
// runs as many as it does). SIZE of --max-memory is digits with an
// optional K, M or G (2^10, 2^20, 2^30), 1 byte .. 2^63-1 bytes. CASES is
// any name but the empty one.
//
// --inputs LETTERS:N starts a batch run as --batch CASES does, without a
// cases file (LETTERS: distinct bytes, no blanks; N from 0 to 2^31-1). A
// batch run takes several TASK_DIRs.
//
// Combinations that would do nothing are mistakes too:
// - --json, --csv, --jobs, --max-memory, --reference and --growth only
//   with a batch run (--batch or --inputs); --all only with --inputs; not
//   --batch and --inputs together; --csv prints the table of the task
//   directories alone: not with --json, --growth, --all;
// - --check runs nothing: not with a batch run, --max-steps, --delay,
//   --stats;
// - a batch run shows no steps and never waits: not with --delay, --stats
//   (its table says what happened in each case; --explain is implied);
// - the pictures: --dot runs nothing, --trace runs without a step view;
//   one picture at a time, not with --check or a batch run, not with
//   --delay or --stats, and --dot not with --max-steps; --plot only with
//   --growth, of one task directory.
// - --debug is a mode of its own: not with --check, a batch run, a
//   picture or --stats; --break only with --debug, and each --break counts
//   (not only the last).
// - --lsp is a mode of its own: no other option and no TASK_DIR.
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
  int64_t delay = -1;    // -1: the task file's delay
  bool stats = false;
  bool explain = false;
  bool check = false;
  const char* batchCases = nullptr;  // the cases file; null: no batch run
  bool json = false;
  int64_t jobs = 0;       // 0: as many as the machine has cores
  int64_t maxMemory = 0;  // bytes; 0: the batch's default
  // Every TASK_DIR, in order (taskDir is the first); several only in a
  // batch run.
  std::vector<const char*> taskDirs;
  const char* reference = nullptr;  // --reference REF_DIR
  // --inputs LETTERS:N as given (its form checked), or null.
  const char* inputs = nullptr;
  bool growth = false;
  bool all = false;
  bool csv = false;
  bool dot = false;  // the state diagram as DOT on standard output
  // The picture of the run (--trace), a native path relative to the
  // starting directory; null: none.
  const char* traceFile = nullptr;
  // The growth plot (--plot), as traceFile; null: none.
  const char* plotFile = nullptr;
  bool debug = false;
  // Every value of --break, in order (the option may be repeated). Point
  // into argv.
  std::vector<const char*> breaks;
  bool lsp = false;  // a language server on standard input and output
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
// The lines for standard error: each line of the mistake (a mistake of a
// file may have several), then where help is.
std::string usageErrorText(const std::string& mistake);

#endif  // MULTITAPE_APP_CLI_COMMAND_LINE_H_
