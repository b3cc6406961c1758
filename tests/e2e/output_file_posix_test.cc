// The output file is either left as it was or replaced whole: a write that
// fails (a FIFO whose reader leaves, a file-size limit, a directory where
// no temporary file can be made, a write-protected file) is reported as
// "ne mogu zapisat' fail " with exit status 1, the old file untouched and
// no temporary file left; a working directory deeper than PATH_MAX works;
// the replacement keeps the old file's owner, group and set-group-ID bit.
//
// Permission bits do not bind root. Run as root, the tests that need them
// bound run the program as the unprivileged user nobody (65534) instead,
// and are skipped when the process cannot switch to it.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness.h"
#include "task.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const uid_t kNobody = 65534;
const gid_t kNoGroup = 65534;

// A task with one input tape and `work` work tapes that halts after one
// step: its output file holds "#^^^^\n" per work tape.
std::vector<File> wideTask(int work, const std::string& output) {
  const int tapes = 1 + work;
  std::string rule = "q0 " + std::string(tapes - 1, ',') + " -> " +
                     std::string(work - 1, ',') + " " +
                     std::string(tapes, 'C') + " end\n";
  return taskFiles(taskLine("rules.txt", "1", "tapes.txt", std::to_string(work),
                            output, "0"),
                   "#a\n", rule);
}

std::string wideOutput(int work) {
  std::string text;
  for (int i = 0; i < work; ++i) text += "#^^^^\n";
  return text;
}

const std::string kRan = copyRun();

// The names in a directory that a run of the program may have left there.
std::vector<std::string> temporaryFiles(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(".multitape", 0) == 0) found.push_back(name);
  }
  return found;
}

struct Outcome {
  int status = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string cutOff;  // why the run was ended: too long, too much output
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << "status " << o.status << ", signal " << o.signal;
  if (!o.cutOff.empty()) os << ", " << o.cutOff;
  return os;
}

// Reads the run's output from the pipe until it closes: at most
// kCaptureLimit bytes, for at most runTimeoutSeconds(); past either the
// run is killed.
void readOutput(int from, pid_t pid, Outcome& outcome) {
  auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(static_cast<long>(runTimeoutSeconds() * 1000));
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p = {from, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      outcome.cutOff = "timed out (killed)";
      break;
    }
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n <= 0) return;
    outcome.out.append(buffer, static_cast<size_t>(n));
    if (outcome.out.size() >= static_cast<size_t>(kCaptureLimit)) {
      outcome.cutOff = "wrote the capture limit (killed)";
      break;
    }
  }
  kill(pid, SIGKILL);
}

// Runs the program in the directory `dirFd` names, standard input from
// /dev/null and standard output through a pipe (so no limit on file size
// applies to it). `prepare` runs in the child before the program starts.
Outcome runIn(
    int dirFd, const std::function<void()>& prepare = [] {}) {
  std::string program = fs::absolute(programPath()).string();
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, 0) != 0 || dup2(ends[1], 1) != 1 ||
        fchdir(dirFd) != 0) {
      _exit(126);
    }
    signal(SIGPIPE, SIG_DFL);
    rlimit fileSize = {static_cast<rlim_t>(kCaptureLimit),
                       static_cast<rlim_t>(kCaptureLimit)};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    prepare();
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  Outcome outcome;
  readOutput(ends[0], pid, outcome);
  close(ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

Outcome runIn(
    const std::string& dir, const std::function<void()>& prepare = [] {}) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + dir);
  Outcome outcome = runIn(fd, prepare);
  close(fd);
  return outcome;
}

// In the child: becomes nobody when root, so that permission bits bind.
void becomeUnprivileged() {
  if (geteuid() != 0) return;
  if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 ||
      setuid(kNobody) != 0) {
    _exit(125);
  }
}

// Whether the tests can run the program with permission bits bound.
bool canDropPrivileges() {
  if (geteuid() != 0) return true;
  pid_t pid = fork();
  if (pid == 0) {
    becomeUnprivileged();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The sandbox made usable by the unprivileged user: its directories
// searchable, the run directory writable (root only; otherwise the files
// are the user's own already).
void openToUnprivileged(const Sandbox& sandbox) {
  if (geteuid() != 0) return;
  EXPECT_EQ(0, chmod(fs::path(sandbox.dir()).parent_path().c_str(), 0755));
  EXPECT_EQ(0, chown(sandbox.dir().c_str(), kNobody, kNoGroup));
}

mode_t modeOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
  return info.st_mode & 07777;
}

// --- Failed writes

// The reader reads a little and leaves while the program still writes: the
// pipe is one page, the output three.
TEST(PosixOutputFile, FifoWhoseReaderLeavesIsAFailedWrite) {
  Sandbox sandbox;
  const int work = 2000;
  sandbox.write(wideTask(work, "out.txt"));
  ASSERT_EQ(0, mkfifo(sandbox.path("out.txt").c_str(), 0600));
  int reader =
      open(sandbox.path("out.txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GT(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  ASSERT_LT(fcntl(reader, F_GETPIPE_SZ),
            static_cast<int>(wideOutput(work).size()));
  RunOptions options;
  options.input = Input::kDevNull;
  std::string got;
  options.whileRunning = [&](pid_t) {
    pollfd p = {reader, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(runTimeoutSeconds() * 1000)) > 0) {
      char bytes[10];
      ssize_t n = read(reader, bytes, sizeof bytes);
      if (n > 0) got.assign(bytes, static_cast<size_t>(n));
    }
    close(reader);
  };
  RunResult result = sandbox.run(options);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(0, result.signal) << result;
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(wideOutput(work).substr(0, got.size()), got);
  std::string ending = failure(kCannotWrite);
  ASSERT_GE(result.out.size(), ending.size());
  EXPECT_EQ(ending, result.out.substr(result.out.size() - ending.size()));
  EXPECT_TRUE(fs::is_fifo(sandbox.path("out.txt")));
}

// A limit on file size smaller than the new content: the old file stays,
// the temporary file goes.
TEST(PosixOutputFile, FileSizeLimitIsAFailedWrite) {
  Sandbox sandbox;
  const int work = 2000;
  sandbox.write(wideTask(work, "out.txt"));
  sandbox.write(File{"out.txt", "old"});
  Outcome outcome = runIn(sandbox.dir(), [] {
    rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(1, outcome.status) << outcome;
  std::string ending = failure(kCannotWrite);
  ASSERT_GE(outcome.out.size(), ending.size()) << outcome;
  EXPECT_EQ(ending, outcome.out.substr(outcome.out.size() - ending.size()));
  EXPECT_EQ("old", sandbox.read("out.txt"));
  EXPECT_EQ(std::vector<std::string>{}, temporaryFiles(sandbox.dir()));
}

// No temporary file can be made beside a file the user may write: the
// file is not written in place (a later interrupt or full disk would leave
// it cut short) but kept.
TEST(PosixOutputFile, ReadOnlyDirectoryKeepsAWritableFile) {
  if (!canDropPrivileges()) GTEST_SKIP() << "cannot run as nobody here";
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo(R"(ro\out.txt)"));
  sandbox.write(File{"ro/out.txt", "old"});
  openToUnprivileged(sandbox);
  ASSERT_EQ(0, chmod(sandbox.path("ro/out.txt").c_str(), 0666));
  ASSERT_EQ(0, chmod(sandbox.path("ro").c_str(), 0555));
  Outcome outcome = runIn(sandbox.dir(), becomeUnprivileged);
  EXPECT_EQ(0, chmod(sandbox.path("ro").c_str(), 0755));
  EXPECT_EQ(1, outcome.status) << outcome;
  EXPECT_EQ(kRan + failure(kCannotWrite), outcome.out);
  EXPECT_EQ("old", sandbox.read("ro/out.txt"));
}

// A file without write permission is refused, as an ordinary program's
// open would refuse it, although the directory would allow replacing it.
TEST(PosixOutputFile, WriteProtectedFileIsRefused) {
  if (!canDropPrivileges()) GTEST_SKIP() << "cannot run as nobody here";
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  sandbox.write(File{"out.txt", "old"});
  openToUnprivileged(sandbox);
  if (geteuid() == 0) {
    ASSERT_EQ(0, chown(sandbox.path("out.txt").c_str(), kNobody, kNoGroup));
  }
  ASSERT_EQ(0, chmod(sandbox.path("out.txt").c_str(), 0444));
  Outcome outcome = runIn(sandbox.dir(), becomeUnprivileged);
  EXPECT_EQ(1, outcome.status) << outcome;
  EXPECT_EQ(kRan + failure(kCannotWrite), outcome.out);
  EXPECT_EQ("old", sandbox.read("out.txt"));
  EXPECT_EQ(0444u, modeOf(sandbox.path("out.txt")));
  EXPECT_EQ(std::vector<std::string>{}, temporaryFiles(sandbox.dir()));
}

// --- Replacing

// A file the user may not own (root gave it to nobody) keeps its owner and
// group; a user who is not root can only keep a group it belongs to.
TEST(PosixOutputFile, ReplacementKeepsOwnerAndGroup) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  sandbox.write(File{"out.txt", "old"});
  uid_t owner = geteuid();
  gid_t group = getegid();
  if (geteuid() == 0) {
    owner = kNobody;
    group = kNoGroup;
  } else {
    gid_t groups[64];
    int n = getgroups(64, groups);
    for (int i = 0; i < n && group == getegid(); ++i) group = groups[i];
    if (group == getegid()) GTEST_SKIP() << "no second group to keep";
  }
  ASSERT_EQ(0, chown(sandbox.path("out.txt").c_str(), owner, group));
  ASSERT_EQ(0, chmod(sandbox.path("out.txt").c_str(), 0664));
  Outcome outcome = runIn(sandbox.dir());
  EXPECT_EQ(0, outcome.status) << outcome;
  EXPECT_EQ(kCopyOutput, sandbox.read("out.txt"));
  struct stat info;
  ASSERT_EQ(0, stat(sandbox.path("out.txt").c_str(), &info));
  EXPECT_EQ(owner, info.st_uid);
  EXPECT_EQ(group, info.st_gid);
  EXPECT_EQ(0664u, info.st_mode & 07777);
}

// A file with the set-group-ID bit (on a group-executable file, where a
// change of group clears it) keeps the bit when replaced, whether its
// group changes or not.
TEST(PosixOutputFile, ReplacementKeepsTheSetGroupIdBit) {
  for (bool otherGroup : {false, true}) {
    SCOPED_TRACE(otherGroup ? "another group" : "the user's group");
    Sandbox sandbox;
    sandbox.write(copyTaskWritingTo("out.txt"));
    sandbox.write(File{"out.txt", "old"});
    if (otherGroup) {
      gid_t group = getegid();
      if (geteuid() == 0) {
        group = kNoGroup;
      } else {
        gid_t groups[64];
        int n = getgroups(64, groups);
        for (int i = 0; i < n && group == getegid(); ++i) group = groups[i];
        if (group == getegid()) continue;  // no second group to keep
      }
      ASSERT_EQ(0, chown(sandbox.path("out.txt").c_str(),
                         static_cast<uid_t>(-1), group));
    }
    ASSERT_EQ(0, chmod(sandbox.path("out.txt").c_str(), 02775));
    ASSERT_EQ(02775u, modeOf(sandbox.path("out.txt")));
    Outcome outcome = runIn(sandbox.dir());
    EXPECT_EQ(0, outcome.status) << outcome;
    EXPECT_EQ(kCopyOutput, sandbox.read("out.txt"));
    EXPECT_EQ(02775u, modeOf(sandbox.path("out.txt")));
  }
}

// --- A working directory deeper than PATH_MAX

// Makes `levels` nested directories of long names below `parent` and
// returns a descriptor of the deepest; nothing here uses a path longer
// than one name.
int makeDeepDirectory(int parent, int levels) {
  const std::string name(200, 'd');
  int dir = dup(parent);
  for (int i = 0; i < levels && dir >= 0; ++i) {
    mkdirat(dir, name.c_str(), 0755);
    int next = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(dir);
    dir = next;
  }
  return dir;
}

void writeAt(int dir, const File& file) {
  std::string name = file.name;
  int into = dup(dir);
  size_t slash;
  while ((slash = name.find('/')) != std::string::npos) {
    std::string part = name.substr(0, slash);
    mkdirat(into, part.c_str(), 0755);
    int next = openat(into, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(into);
    into = next;
    name = name.substr(slash + 1);
  }
  int fd = openat(into, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  0644);
  ASSERT_GE(fd, 0) << file.name;
  ASSERT_EQ(static_cast<ssize_t>(file.bytes.size()),
            ::write(fd, file.bytes.data(), file.bytes.size()));
  close(fd);
  close(into);
}

std::string readAt(int dir, const std::string& name) {
  int fd = openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "(missing)";
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  close(fd);
  return bytes;
}

std::vector<std::string> namesAt(int dir) {
  std::vector<std::string> names;
  int copy = dup(dir);
  DIR* d = fdopendir(copy);
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// Removes everything below `dir`, name by name.
void removeBelow(int dir) {
  for (const std::string& name : namesAt(dir)) {
    if (unlinkat(dir, name.c_str(), 0) == 0) continue;
    int sub = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sub < 0) continue;
    removeBelow(sub);
    close(sub);
    unlinkat(dir, name.c_str(), AT_REMOVEDIR);
  }
}

// The existing output file is replaced, not rewritten in place: a second
// name of the old file keeps the old content. A symbolic link in the deep
// directory is followed.
TEST(PosixOutputFile, WorkingDirectoryDeeperThanPathMax) {
  Sandbox sandbox;
  int top = open(sandbox.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(top, 0);
  const int levels = PATH_MAX / 200 + 2;
  int deep = makeDeepDirectory(top, levels);
  ASSERT_GE(deep, 0);
  for (const File& file : copyTaskWritingTo("out.txt")) writeAt(deep, file);
  writeAt(deep, File{"out.txt", "old"});
  ASSERT_EQ(0, linkat(deep, "out.txt", deep, "old-name.txt", 0));

  Outcome outcome = runIn(deep);
  EXPECT_EQ(0, outcome.status) << outcome;
  EXPECT_EQ(kRan + kPrompt, outcome.out);
  EXPECT_EQ(kCopyOutput, readAt(deep, "out.txt"));
  EXPECT_EQ("old", readAt(deep, "old-name.txt"));
  std::vector<std::string> names = {"old-name.txt", "out.txt",  "rules.txt",
                                    "tapes.txt",    "task.txt", "work"};
  EXPECT_EQ(names, namesAt(deep));

  // Again through a link to a file in a subdirectory.
  ASSERT_EQ(0, unlinkat(deep, "out.txt", 0));
  writeAt(deep, File{"data/target.txt", "old"});
  ASSERT_EQ(0, symlinkat("data/target.txt", deep, "out.txt"));
  outcome = runIn(deep);
  EXPECT_EQ(0, outcome.status) << outcome;
  EXPECT_EQ(kCopyOutput, readAt(deep, "data/target.txt"));
  int data = openat(deep, "data", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_EQ(std::vector<std::string>{"target.txt"}, namesAt(data));
  close(data);

  close(deep);
  removeBelow(top);
  close(top);
}

}  // namespace
}  // namespace e2e
