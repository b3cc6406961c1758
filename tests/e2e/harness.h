// The end-to-end harness: a fresh directory per test, files written into
// it, and the real multitape binary run there with its keys on standard
// input and its standard output captured to a file (so the program runs in
// plain mode). A run that does not end in time is killed and reported, and
// so is one that writes more than kCaptureLimit bytes into a file (its
// standard output or any other): the child runs with that RLIMIT_FSIZE, so a
// machine that loops fails its test instead of filling the disk.
//
// MULTITAPE_EXE overrides the binary, and MULTITAPE_RUNNER is a command
// prefix split at blanks (e.g. "wine"), so the same tests run the Windows
// build.
#ifndef MULTITAPE_TESTS_E2E_HARNESS_H_
#define MULTITAPE_TESTS_E2E_HARNESS_H_

#include <sys/types.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// A file to put into the sandbox. The name is relative to the directory the
// program runs in and may hold '/' for subdirectories; the bytes are
// arbitrary, NUL included.
struct File {
  std::string name;
  std::string bytes;
};

// Where the program's standard input comes from.
enum class Input {
  kKeys,      // a file holding RunOptions::keys
  kDevNull,   // /dev/null
  kOpenPipe,  // a pipe holding RunOptions::keys, kept open for writing
  kClosed,    // no standard input at all: descriptor 0 is closed
};

struct RunOptions {
  Input input = Input::kKeys;
  std::string keys;
  // The program's arguments.
  std::vector<std::string> args;
  // TERM for the program; unset: inherited.
  std::optional<std::string> term;
  // Set in the program's process when given.
  std::optional<mode_t> umask;
  // Standard output goes to this path instead of the captured file.
  std::string stdoutPath;
  // Standard output is a pipe whose reading end is already closed.
  bool stdoutClosedPipe = false;
  // Called with the program's process id once it runs.
  std::function<void(pid_t)> whileRunning;
  // Called in the program's process just before the program starts: a
  // limit (setrlimit), a signal ignored.
  std::function<void()> inChild;
};

// The most a run may write into one file, and the most read back of its
// standard output and error.
constexpr long kCaptureLimit = 64L << 20;

struct RunResult {
  bool timedOut = false;
  bool outputCapped = false;  // it wrote kCaptureLimit bytes and was stopped
  int exitStatus = -1;        // -1 when ended by a signal (or killed)
  int signal = 0;             // the signal that ended it, 0 for a normal exit
  std::string out;            // everything written to standard output
  std::string err;            // standard error, for diagnostics
  long keysRead = -1;         // bytes of a kKeys input consumed by the program
};

// A sanitizer's report on standard error (the program itself never writes
// there); empty when there is none.
std::string sanitizerReport(const RunResult& result);

// "exit 0", "killed by signal 15", "timed out (killed)", "wrote ...".
std::string describe(const RunResult& result);
std::ostream& operator<<(std::ostream& os, const RunResult& result);

// The program to run: MULTITAPE_EXE or the built binary.
std::string programPath();

class Sandbox {
 public:
  Sandbox();   // creates a fresh temporary directory
  ~Sandbox();  // removes it with everything in it
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The directory the program runs in.
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const;

  void write(const File& file);
  void write(const std::vector<File>& files);
  // Writes every regular file under the directory (of the source tree, say)
  // into the sandbox, each under its name relative to that directory.
  void copyTree(const std::string& directory);
  void makeDir(const std::string& name);
  bool exists(const std::string& name) const;  // without following a link
  std::string read(const std::string& name) const;
  // The names in a directory of the sandbox, sorted.
  std::vector<std::string> list(const std::string& name = ".") const;

  RunResult run(const RunOptions& options = RunOptions());

 private:
  std::string root_;  // holds dir_ and the captured streams
  std::string dir_;
};

// The regular files under a directory, each named relative to it.
std::vector<File> filesUnder(const std::string& directory);

// The examples of the source tree: the directory of one, and every name.
std::string exampleDir(const std::string& name);
std::vector<std::string> exampleNames();

// Runs the program with the arguments and keys waiting on standard input
// that the run must not read (a batch, --check): it must end in time,
// without a sanitizer's report and without reading a key.
RunResult runWithoutKeys(Sandbox& sandbox, std::vector<std::string> args);

// How long a run may take before it counts as hung: MULTITAPE_E2E_TIMEOUT
// seconds, 60 by default.
double runTimeoutSeconds();

// Waits until the process blocks reading its standard input, up to the
// timeout; false when it did not.
bool waitUntilReadingInput(pid_t pid);

}  // namespace e2e

#endif  // MULTITAPE_TESTS_E2E_HARNESS_H_
