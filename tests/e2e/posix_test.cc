// What only POSIX systems have: a full device as standard output, TERM,
// permission bits and the umask, symbolic links, devices and FIFOs as the
// output file, and signals. Every test name holds "Posix".
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "harness.h"
#include "task.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kRan = copyRun();

mode_t modeOf(const Sandbox& sandbox, const std::string& name) {
  struct stat info;
  EXPECT_EQ(stat(sandbox.path(name).c_str(), &info), 0) << name;
  return info.st_mode & 07777;
}

void expectRan(const RunResult& result, int status = 0) {
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(result.exitStatus, status) << result;
  EXPECT_EQ(result.signal, 0) << result;
}

// The names in the sandbox's top directory once the copy task has run.
const std::vector<std::string> kCopyTaskNames = {
    "out.txt", "rules.txt", "tapes.txt", "task.txt", "work"};

bool devFullIsTheDevice() {
  struct stat info;
  return stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode);
}

TEST(PosixOutput, FullStandardOutputDropsOutputButWritesTheFile) {
  ASSERT_TRUE(devFullIsTheDevice());
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  RunOptions options;
  options.stdoutPath = "/dev/full";
  RunResult result = sandbox.run(options);
  expectRan(result, 1);
  EXPECT_EQ(sandbox.read("out.txt"), kCopyOutput);
}

TEST(PosixOutput, FullStandardOutputAfterAFailureStillEndsWithStatus1) {
  ASSERT_TRUE(devFullIsTheDevice());
  Sandbox sandbox;
  RunOptions options;
  options.stdoutPath = "/dev/full";
  expectRan(sandbox.run(options), 1);
}

// The help and the version that cannot be written are reported on standard
// error, as other command-line tools report it, with exit status 1.
TEST(PosixOutput, HelpAndVersionOnAFullDeviceAreAWriteError) {
  ASSERT_TRUE(devFullIsTheDevice());
  for (const char* option : {"--help", "-h", "--version", "-V"}) {
    SCOPED_TRACE(option);
    Sandbox sandbox;
    RunOptions options;
    options.args = {option};
    options.stdoutPath = "/dev/full";
    RunResult result = sandbox.run(options);
    expectRan(result, 1);
    EXPECT_EQ(result.err, "multitape: write error: No space left on device\n");
  }
}

// Standard output is a file, so TERM changes nothing: plain mode.
TEST(PosixOutput, TermDoesNotMatterWhenStandardOutputIsAFile) {
  for (const char* term : {"dumb", "xterm-256color", ""}) {
    SCOPED_TRACE(term);
    Sandbox sandbox;
    sandbox.write(copyTaskFiles());
    RunOptions options;
    options.term = term;
    RunResult result = sandbox.run(options);
    expectRan(result);
    EXPECT_EQ(result.out, copyTranscript());
  }
}

// A closed pipe ends the program by SIGPIPE; the output file is written
// before the last of standard output is.
TEST(PosixOutput, ClosedPipeEndsTheProgramBySigpipe) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  RunOptions options;
  options.stdoutClosedPipe = true;
  RunResult result = sandbox.run(options);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(result.signal, SIGPIPE) << result;
  EXPECT_EQ(sandbox.read("out.txt"), kCopyOutput);
}

// Without standard input every key read yields a space.
TEST(PosixKeys, ClosedStandardInputGivesSpaces) {
  Sandbox sandbox;
  sandbox.write(copyTaskFiles());
  RunOptions options;
  options.input = Input::kClosed;
  RunResult result = sandbox.run(options);
  expectRan(result);
  EXPECT_EQ(result.out, copyTranscript());
  EXPECT_EQ(sandbox.read("out.txt"), kCopyOutput);
}

// A backslash is a directory separator: a file whose name holds the
// backslashes themselves is not the option file.
TEST(PosixFiles, BackslashIsADirectorySeparator) {
  Sandbox sandbox;
  sandbox.write(File{R"(.\work\option.txt)", "task.txt"});
  sandbox.write(File{"task.txt", kCopyTask});
  RunResult result = sandbox.run();
  expectRan(result, 1);
  EXPECT_EQ(result.out, failure(kNoOptionFile));
}

TEST(PosixOutputFile, ReplacedFileKeepsItsPermissionBits) {
  for (mode_t mode : {0604, 0640, 0600, 0777, 0444}) {
    SCOPED_TRACE(mode);
    if (mode == 0444 && geteuid() != 0) continue;  // refused unless root
    Sandbox sandbox;
    sandbox.write(copyTaskWritingTo("out.txt"));
    sandbox.write(File{"out.txt", "old"});
    ASSERT_EQ(chmod(sandbox.path("out.txt").c_str(), mode), 0);
    expectRan(sandbox.run());
    EXPECT_EQ(sandbox.read("out.txt"), kCopyOutput);
    EXPECT_EQ(modeOf(sandbox, "out.txt"), mode);
  }
}

TEST(PosixOutputFile, NewFileGets0666LessTheUmask) {
  for (mode_t mask : {027, 022, 077, 0}) {
    SCOPED_TRACE(mask);
    Sandbox sandbox;
    sandbox.write(copyTaskWritingTo("out.txt"));
    RunOptions options;
    options.umask = mask;
    expectRan(sandbox.run(options));
    EXPECT_EQ(sandbox.read("out.txt"), kCopyOutput);
    EXPECT_EQ(modeOf(sandbox, "out.txt"), 0666 & ~mask);
  }
}

TEST(PosixOutputFile, SymbolicLinkStaysAndItsTargetGetsTheContent) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  sandbox.write(File{"data/target.txt", "old"});
  ASSERT_EQ(chmod(sandbox.path("data/target.txt").c_str(), 0640), 0);
  fs::create_symlink("data/target.txt", sandbox.path("out.txt"));
  expectRan(sandbox.run());
  EXPECT_TRUE(fs::is_symlink(sandbox.path("out.txt")));
  EXPECT_EQ(fs::read_symlink(sandbox.path("out.txt")), "data/target.txt");
  EXPECT_EQ(sandbox.read("data/target.txt"), kCopyOutput);
  EXPECT_EQ(modeOf(sandbox, "data/target.txt"), 0640u);
  EXPECT_EQ(sandbox.list("data"), std::vector<std::string>{"target.txt"});
}

TEST(PosixOutputFile, SymbolicLinkToAMissingFileCreatesIt) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  sandbox.makeDir("data");
  fs::create_symlink("data/target.txt", sandbox.path("out.txt"));
  expectRan(sandbox.run());
  EXPECT_TRUE(fs::is_symlink(sandbox.path("out.txt")));
  EXPECT_EQ(sandbox.read("data/target.txt"), kCopyOutput);
}

// A character device of the memory driver (1, 3: null; 1, 7: full) made
// inside the sandbox, so that a program that wrongly renames a file over
// its output's target can harm only this copy, never /dev itself.
bool makeMemoryDevice(const Sandbox& sandbox, const std::string& name,
                      unsigned minor) {
  return mknod(sandbox.path(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) ==
         0;
}

bool isCharacterDevice(const Sandbox& sandbox, const std::string& name) {
  struct stat info;
  return lstat(sandbox.path(name).c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// A device is written in place, also when a link names it.
TEST(PosixOutputFile, NullDeviceIsWrittenInPlace) {
  for (const char* output : {R"(dev\null)", "null.txt"}) {
    SCOPED_TRACE(output);
    Sandbox sandbox;
    sandbox.write(copyTaskWritingTo(output));
    sandbox.makeDir("dev");
    if (!makeMemoryDevice(sandbox, "dev/null", 3)) {
      GTEST_SKIP() << "cannot make a device node here";
    }
    fs::create_symlink("dev/null", sandbox.path("null.txt"));
    RunResult result = sandbox.run();
    expectRan(result);
    EXPECT_EQ(result.out, kRan + kPrompt);
    EXPECT_TRUE(isCharacterDevice(sandbox, "dev/null"));
    EXPECT_TRUE(fs::is_symlink(sandbox.path("null.txt")));
    EXPECT_EQ(sandbox.list("dev"), std::vector<std::string>{"null"});
  }
}

// A failed write to a device is reported.
TEST(PosixOutputFile, FullDeviceIsReported) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("full"));
  if (!makeMemoryDevice(sandbox, "full", 7)) {
    GTEST_SKIP() << "cannot make a device node here";
  }
  RunResult result = sandbox.run();
  expectRan(result, 1);
  EXPECT_EQ(result.out, kRan + failure(kCannotWrite));
  EXPECT_TRUE(isCharacterDevice(sandbox, "full"));
}

// Written in place too; with no reader the open fails at once and the
// failure is reported.
TEST(PosixOutputFile, FifoWithoutReaderFailsWithoutWaiting) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  ASSERT_EQ(mkfifo(sandbox.path("out.txt").c_str(), 0600), 0);
  RunResult result = sandbox.run();
  expectRan(result, 1);
  EXPECT_EQ(result.out, kRan + failure(kCannotWrite));
  EXPECT_TRUE(fs::is_fifo(sandbox.path("out.txt")));
}

TEST(PosixOutputFile, NoTemporaryFileLeftAfterAWrite) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  expectRan(sandbox.run());
  EXPECT_EQ(sandbox.list(), kCopyTaskNames);
}

TEST(PosixOutputFile, NoTemporaryFileLeftAfterAFailedWrite) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo(R"(sub\out.txt)"));
  sandbox.makeDir("sub/out.txt");
  expectRan(sandbox.run(), 1);
  EXPECT_EQ(sandbox.list("sub"), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(sandbox.list("sub/out.txt"), std::vector<std::string>{});
}

// A signal while the program waits for a key ends it by that signal, after
// it removed any temporary file. Standard input is a pipe that stays open,
// so the program blocks in the key read.
struct SignalCase {
  int signal;
  std::string keys;  // given before the program blocks
  bool written;      // whether the output file exists by then
};

void expectEndedBySignal(const SignalCase& c) {
  Sandbox sandbox;
  sandbox.write(copyTaskWritingTo("out.txt"));
  RunOptions options;
  options.input = Input::kOpenPipe;
  options.keys = c.keys;
  bool blocked = false;
  options.whileRunning = [&](pid_t pid) {
    blocked = waitUntilReadingInput(pid);
    kill(pid, c.signal);
  };
  RunResult result = sandbox.run(options);
  EXPECT_TRUE(blocked) << "the program never waited for a key";
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(result.signal, c.signal) << result;
  std::vector<std::string> names = kCopyTaskNames;
  if (!c.written) names.erase(names.begin());
  EXPECT_EQ(sandbox.list(), names);
}

TEST(PosixSignal, TermWhileWaitingForTheStartingKey) {
  expectEndedBySignal({SIGTERM, "", false});
}

TEST(PosixSignal, TermWhileWaitingForAStepKey) {
  expectEndedBySignal({SIGTERM, "ab", false});
}

TEST(PosixSignal, TermWhileWaitingAtTheClosingPrompt) {
  expectEndedBySignal({SIGTERM, "  ", true});
}

TEST(PosixSignal, InterruptAndHangupWhileWaitingForAKey) {
  for (int sig : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    expectEndedBySignal({sig, "a", false});
  }
}

}  // namespace
}  // namespace e2e
