/*
 * Runs the program under test as a child process inside a fresh temporary directory and captures
 * how it ended and what it wrote, for end-to-end tests. Sandbox makes a root with a "run"
 * subdirectory; tests write task files into "run", and Sandbox::run keeps the keys, stdout and
 * stderr files in the root beside it. run opens the child's streams, forks, and execs the command
 * line in the run directory under a file size limit. It then waits with a timeout and reads the
 * captured files back. Environment variables choose the program, a runner prefix and the timeout.
 */
#include "harness.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace e2e {
namespace {

// The file's bytes, at most kCaptureLimit of them.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char chunk[1 << 16];
  // Each read asks only for the room left, so the result never exceeds kCaptureLimit bytes; a file
  // that cannot be opened fails the stream at once and gives an empty string.
  while (in && bytes.size() < static_cast<size_t>(kCaptureLimit)) {
    size_t room = static_cast<size_t>(kCaptureLimit) - bytes.size();
    in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, room)));
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
  }
  return bytes;
}

// True when the run wrote as much as the file size limit lets it: it was
// ended by SIGXFSZ, or told EFBIG and gave up.
bool reachedCaptureLimit(const std::string& path) {
  // A failed stat or a file that is not regular, such as /dev/null, never counts as capped.
  struct stat s;
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode) &&
         s.st_size >= kCaptureLimit;
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> splitBlanks(const char* text) {
  std::vector<std::string> words;
  // A null text, as from an unset environment variable, gives no words.
  std::istringstream in(text == nullptr ? "" : text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  // The monotonic clock keeps deadlines from moving when the wall clock is changed.
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void sleepBriefly() {
  // A 5 ms pause between polls.
  timespec pause = {0, 5 * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

// The standard streams of the child, opened by the parent.
struct Streams {
  // -1 marks a stream not opened; closeStreams skips those, and execProgram closes the child's
  // standard input when input is -1.
  int input = -1;
  int output = -1;
  int error = -1;
  int pipeWrite = -1;  // the kept-open end of a kOpenPipe input
};

int openOrThrow(const std::string& path, int flags) {
  // O_CLOEXEC keeps these descriptors out of the executed program; only the dup2 copies on 0, 1
  // and 2 survive exec.
  int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  return fd;
}

Streams openStreams(const RunOptions& options, const std::string& root) {
  Streams s;
  if (options.input == Input::kKeys) {
    writeAll(root + "/keys", options.keys);
    // The keys go to a file so that, once the child has ended, run can read the shared file offset
    // to learn how many bytes the child consumed.
    s.input = openOrThrow(root + "/keys", O_RDONLY);
  } else if (options.input == Input::kDevNull) {
    s.input = openOrThrow("/dev/null", O_RDONLY);
  } else if (options.input == Input::kOpenPipe) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    s.input = ends[0];
    s.pipeWrite = ends[1];
    if (!options.keys.empty() &&
        ::write(s.pipeWrite, options.keys.data(), options.keys.size()) !=
            static_cast<ssize_t>(options.keys.size())) {
      throw std::runtime_error("cannot fill the key pipe");
    }
  }
  if (options.stdoutClosedPipe) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // The read end is closed at once, so any write the child makes to stdout meets a pipe with no
    // reader.
    close(ends[0]);
    s.output = ends[1];
  } else {
    std::string outPath =
        options.stdoutPath.empty() ? root + "/stdout" : options.stdoutPath;
    s.output = openOrThrow(outPath, O_WRONLY | O_CREAT | O_TRUNC);
  }
  // stderr always goes to a file in the root, outside the run directory, so it never shows among
  // the task's files.
  s.error = openOrThrow(root + "/stderr", O_WRONLY | O_CREAT | O_TRUNC);
  return s;
}

void closeStreams(Streams& s) {
  for (int fd : {s.input, s.output, s.error, s.pipeWrite}) {
    if (fd >= 0) close(fd);
  }
}

// The runner's words, then the program, made absolute when it is a path,
// since the program runs in another directory.
std::vector<std::string> commandLine() {
  // A runner such as "valgrind -q" gives the words valgrind and -q, then the program.
  std::vector<std::string> words = splitBlanks(getenv("MULTITAPE_RUNNER"));
  std::string program = programPath();
  if (program.find('/') != std::string::npos) {
    program = fs::absolute(program).string();
  }
  words.push_back(program);
  return words;
}

// In the child: never returns.
[[noreturn]] void execProgram(const Streams& s, const RunOptions& options,
                              const std::string& dir,
                              std::vector<std::string> words) {
  // The child leads its own process group so waitFor can kill it and anything it starts with one
  // kill(-pid).
  setpgid(0, 0);
  // Ignored signals stay ignored across exec, so the defaults are restored for the program.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  // With this limit a write beyond kCaptureLimit bytes brings SIGXFSZ or EFBIG, which run reports
  // as outputCapped.
  rlimit fileSize = {static_cast<rlim_t>(kCaptureLimit),
                     static_cast<rlim_t>(kCaptureLimit)};
  setrlimit(RLIMIT_FSIZE, &fileSize);
  // With no input stream, stdin is closed, so a read fails rather than taking the test's own
  // input.
  bool ok = s.input >= 0 ? dup2(s.input, 0) == 0 : close(0) == 0;
  if (!ok || dup2(s.output, 1) < 0 || dup2(s.error, 2) < 0 ||
      chdir(dir.c_str()) != 0) {
    // 126 marks a failure to set up the child, 127 below a failure to execute it, as the shell's
    // conventions have them.
    _exit(126);
  }
  if (options.term) setenv("TERM", options.term->c_str(), 1);
  if (options.umask) umask(*options.umask);
  if (options.inChild) options.inChild();
  words.insert(words.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  // execvp searches PATH only when argv[0] has no slash, which is why commandLine made path-like
  // programs absolute.
  execvp(argv[0], argv.data());
  const char* message = "e2e harness: cannot execute the program\n";
  ssize_t ignored = ::write(2, message, strlen(message));
  (void)ignored;
  _exit(127);
}

// Waits for the child; kills its process group when it outlives the timeout.
void waitFor(pid_t pid, RunResult& result) {
  double deadline = now() + runTimeoutSeconds();
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid");
    if (now() > deadline) {
      result.timedOut = true;
      // The group is killed with the child; the second kill still reaches the child if the group
      // signal did not.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      // A blocking wait, retried on EINTR, reaps the killed child so status is filled in.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    sleepBriefly();
  }
  // After a signal WIFEXITED is false, so exitStatus keeps its default.
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

}  // namespace

std::string sanitizerReport(const RunResult& result) {
  // The whole stderr is returned when it holds a sanitizer or undefined-behaviour report, else an
  // empty string, so callers can compare against "".
  for (const char* mark : {"Sanitizer", "runtime error:"}) {
    if (result.err.find(mark) != std::string::npos) return result.err;
  }
  return "";
}

std::string describe(const RunResult& result) {
  // Order of precedence: a timeout hides capping, and capping hides a plain signal.
  if (result.timedOut) {
    return "timed out after " + std::to_string(runTimeoutSeconds()) +
           " s (hung; killed)";
  }
  if (result.outputCapped) {
    return "wrote " + std::to_string(kCaptureLimit) +
           " bytes into one file, the limit (stopped; " +
           (result.signal != 0 ? "signal " + std::to_string(result.signal)
                               : "exit " + std::to_string(result.exitStatus)) +
           ")";
  }
  if (result.signal != 0) {
    return "killed by signal " + std::to_string(result.signal) + " (" +
           strsignal(result.signal) + ")";
  }
  return "exit " + std::to_string(result.exitStatus);
}

std::ostream& operator<<(std::ostream& os, const RunResult& result) {
  os << describe(result);
  if (!result.err.empty()) os << "; stderr: " << result.err;
  return os;
}

std::string programPath() {
  const char* exe = getenv("MULTITAPE_EXE");
  // An empty variable is treated like an unset one.
  return exe != nullptr && *exe != '\0' ? exe : MULTITAPE_BINARY;
}

double runTimeoutSeconds() {
  const char* text = getenv("MULTITAPE_E2E_TIMEOUT");
  // atof gives 0 for text it cannot parse, so zero, negative or unreadable values all fall back to
  // 60 seconds.
  double seconds = text != nullptr ? atof(text) : 0;
  return seconds > 0 ? seconds : 60;
}

// Polls /proc until the child blocks reading stdin; false once it has ended or the timeout passes.
bool waitUntilReadingInput(pid_t pid) {
  std::string proc = "/proc/" + std::to_string(pid);
  double deadline = now() + runTimeoutSeconds();
  while (now() < deadline) {
    // "pid (name) S ...": stop once it has ended (zombie or gone).
    std::string stat = readAll(proc + "/stat");
    // The last ')' is taken because the process name inside the parentheses may itself hold ')' or
    // blanks.
    size_t close = stat.rfind(')');
    if (close == std::string::npos || stat.compare(close, 3, ") Z") == 0) {
      return false;
    }
    std::string wchan = readAll(proc + "/wchan");
    std::string syscall = readAll(proc + "/syscall");
    // Blocked in read(0, ...): the x86-64 system call 0 with first argument
    // 0; elsewhere the kernel's wait channel of a pipe read.
    if (syscall.rfind("0 0x0 ", 0) == 0 ||
        wchan.find("pipe_read") != std::string::npos) {
      return true;
    }
    sleepBriefly();
  }
  return false;
}

Sandbox::Sandbox() {
  // mkdtemp replaces the XXXXXX with a unique suffix in place, which is why the name is copied
  // into a writable buffer.
  std::string base =
      fs::temp_directory_path().string() + "/multitape-e2e-XXXXXX";
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp");
  root_ = name.data();
  dir_ = root_ + "/run";
  fs::create_directory(dir_);
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  fs::remove_all(root_, ignored);
}

std::string Sandbox::path(const std::string& name) const {
  return dir_ + "/" + name;
}

void Sandbox::write(const File& file) {
  fs::path target = path(file.name);
  // Parent directories are made so names like "ref/work/option.txt" can be written directly.
  fs::create_directories(target.parent_path());
  writeAll(target.string(), file.bytes);
}

void Sandbox::write(const std::vector<File>& files) {
  for (const File& file : files) write(file);
}

void Sandbox::copyTree(const std::string& directory) {
  write(filesUnder(directory));
}

void Sandbox::makeDir(const std::string& name) {
  fs::create_directories(path(name));
}

bool Sandbox::exists(const std::string& name) const {
  // symlink_status makes a dangling symbolic link count as existing.
  return fs::exists(fs::symlink_status(path(name)));
}

std::string Sandbox::read(const std::string& name) const {
  return readAll(path(name));
}

std::vector<std::string> Sandbox::list(const std::string& name) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path(name))) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted because directory_iterator gives no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<File> filesUnder(const std::string& directory) {
  std::vector<File> files;
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    // Names are relative so that Sandbox::write rebuilds the same tree under the run directory.
    files.push_back(File{fs::relative(entry.path(), directory).string(),
                         readAll(entry.path().string())});
  }
  return files;
}

std::string exampleDir(const std::string& name) {
  return std::string(MULTITAPE_SOURCE_DIR) + "/examples/" + name;
}

std::vector<std::string> exampleNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(exampleDir(""))) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

RunResult runWithoutKeys(Sandbox& sandbox, std::vector<std::string> args) {
  RunOptions options;
  // Keys are offered but keysRead must stay 0, showing that the program never read standard input.
  options.keys = "x x ";
  options.args = std::move(args);
  RunResult result = sandbox.run(options);
  EXPECT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(0, result.keysRead);
  return result;
}

RunResult Sandbox::run(const RunOptions& options) {
  std::vector<std::string> words = commandLine();
  Streams streams = openStreams(options, root_);
  RunResult result;
  pid_t pid = fork();
  if (pid < 0) {
    closeStreams(streams);
    throw std::runtime_error("fork");
  }
  if (pid == 0) execProgram(streams, options, dir_, words);
  // The parent sets the group too, so whileRunning and waitFor's group kill work even before the
  // child has called setpgid.
  setpgid(pid, pid);
  if (options.whileRunning) options.whileRunning(pid);
  waitFor(pid, result);
  if (options.input == Input::kKeys) {
    // The child shares this file description, so its offset equals the bytes of keys the child
    // read.
    result.keysRead = static_cast<long>(lseek(streams.input, 0, SEEK_CUR));
  }
  closeStreams(streams);
  std::string outPath =
      options.stdoutPath.empty() ? root_ + "/stdout" : options.stdoutPath;
  // Capped when killed by SIGXFSZ or when either file reached the limit, which also covers a
  // program that got EFBIG and exited.
  result.outputCapped =
      result.signal == SIGXFSZ || reachedCaptureLimit(root_ + "/stderr") ||
      (!options.stdoutClosedPipe && reachedCaptureLimit(outPath));
  // Output sent to a caller-chosen stdoutPath is left for the caller to read.
  if (options.stdoutPath.empty() && !options.stdoutClosedPipe) {
    result.out = readAll(outPath);
  }
  result.err = readAll(root_ + "/stderr");
  return result;
}

}  // namespace e2e
