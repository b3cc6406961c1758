// Endings that come from around the program rather than from a key or a
// plain signal: the reader of the pipe on standard output leaves, a limit
// on file size or CPU time is reached, a signal arrives while the output
// file is being written. Each leaves the terminal as it was found (keyboard
// mode, default colours) and no temporary file beside the output file.
#include <signal.h>
#include <stdlib.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"
#include "terminal_test.h"

namespace {

const tcflag_t kKeyboardFlags = ICANON | ECHO | ISIG | IEXTEN;

class EndingsPosixTest : public ScreenTest {
 protected:
  // Runs the fixture's task through bash: the script sees the program as
  // "$0".
  bool startScript(const std::string& fixture, const std::string& script) {
    dir_.copyFixture(fixture);
    ProgramCommand command = multitapeIn(dir_.path());
    command.argv = {"/bin/bash", "-c", script, command.argv.back()};
    return startCommand(command);
  }

  bool startCommand(const ProgramCommand& command) {
    screen_.reset(new PtyScreen(24, 80));
    if (screen_->start(command)) return true;
    ADD_FAILURE() << "cannot start: " << screen_->error();
    return false;
  }

  // Once the program has set its keyboard mode (the script's other
  // commands leave it alone), starts the run and switches to continuous
  // running.
  ::testing::AssertionResult runContinuously() {
    if (!screen().waitUntil(
            [&] { return (screen().modeNow().c_lflag & ICANON) == 0; })) {
      return ::testing::AssertionFailure()
             << "the keyboard mode was never set\n"
             << screen().describe();
    }
    screen().type("k ");
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult terminalAsBefore() {
    termios before = screen().modeBefore();
    termios after = screen().modeNow();
    if ((before.c_lflag & kKeyboardFlags) != (after.c_lflag & kKeyboardFlags) ||
        before.c_cc[VMIN] != after.c_cc[VMIN] ||
        before.c_cc[VTIME] != after.c_cc[VTIME]) {
      return ::testing::AssertionFailure() << "keyboard mode not restored\n"
                                           << screen().describe();
    }
    if (!screen().penIsDefault()) {
      return ::testing::AssertionFailure() << "colours not reset\n"
                                           << screen().describe();
    }
    return ::testing::AssertionSuccess();
  }

  // The names in the task's directory that are not the fixture's own.
  std::vector<std::string> strayFiles(
      const std::vector<std::string>& expected) const {
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::string name = entry.path().filename().string();
      bool known = false;
      for (const std::string& e : expected) known = known || e == name;
      if (!known) stray.push_back(name);
    }
    return stray;
  }
};

const std::vector<std::string> kCopyNames = {"rules.txt", "tapes.txt",
                                             "task.txt", "work", "out.txt"};

// `multitape | head -c 10` typed at a terminal: SIGPIPE ends the program,
// as it does any command-line tool, and the keyboard is given back.
TEST_F(EndingsPosixTest, ReaderOfStandardOutputLeaves) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  ASSERT_TRUE(startScript("endless",
                          "\"$0\" | head -c 10 >/dev/null; "
                          "echo \"status ${PIPESTATUS[0]}\""));
  ASSERT_TRUE(runContinuously());
  ASSERT_TRUE(screen().waitForText("status")) << screen().describe();
  EXPECT_TRUE(screen().showsText("status 141")) << screen().describe();
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_TRUE(terminalAsBefore());
}

// Standard output into a file under `ulimit -f`: SIGXFSZ ends the program.
TEST_F(EndingsPosixTest, FileSizeLimitOnStandardOutput) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  ASSERT_TRUE(startScript("endless",
                          "ulimit -f 16; \"$0\" >log.txt; echo \"status $?\""));
  ASSERT_TRUE(runContinuously());
  ASSERT_TRUE(screen().waitForText("status")) << screen().describe();
  EXPECT_TRUE(screen().showsText("status 153")) << screen().describe();
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_TRUE(terminalAsBefore());
}

// A machine that never halts under `ulimit -S -t 1`: SIGXCPU ends it in
// the middle of its step views.
TEST_F(EndingsPosixTest, CpuTimeLimitWhileRunning) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  ASSERT_TRUE(
      startScript("endless", "ulimit -S -t 1; \"$0\"; echo \"status $?\""));
  ASSERT_TRUE(runContinuously());
  ASSERT_TRUE(screen().waitForText("status")) << screen().describe();
  EXPECT_TRUE(screen().showsText("status 152")) << screen().describe();
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_TRUE(terminalAsBefore());
}

bool straceWorks() {
  return system("strace -o /dev/null true >/dev/null 2>&1") == 0;
}

class SignalWhileWritingPosixTest : public EndingsPosixTest,
                                    public ::testing::WithParamInterface<int> {
};

// strace delivers the signal when the program sets the permission bits of
// the temporary file, which it does only there: the file exists, its
// content not yet written. The old output file is either intact or
// replaced whole (a signal held off while the file is written comes after
// it), and the temporary file is gone.
TEST_P(SignalWhileWritingPosixTest, TemporaryFileGoesAndOldFileStaysWhole) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  if (!straceWorks()) {
    GTEST_SKIP() << "strace cannot trace here (missing, or ptrace refused)";
  }
  const int sig = GetParam();
  dir_.copyFixture("copy");
  dir_.write("out.txt", "old");
  ProgramCommand command = multitapeIn(dir_.path());
  std::string inject =
      "inject=fchmod:signal=" + std::to_string(sig) + ":when=1";
  command.argv.insert(command.argv.begin(), {"strace", "-o", "/dev/null", "-e",
                                             "trace=fchmod", "-e", inject});
  ASSERT_TRUE(startCommand(command));
  ASSERT_TRUE(screen().waitForText("group Sost Name")) << screen().describe();
  ASSERT_TRUE(runContinuously());
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  // strace ends itself by the signal that ended the program.
  EXPECT_EQ(sig, screen().exitSignal()) << screen().describe();
  EXPECT_TRUE(terminalAsBefore());
  std::string content = dir_.read("out.txt");
  EXPECT_TRUE(content == "old" || content == "#ab#^\n") << content;
  EXPECT_EQ(std::vector<std::string>{}, strayFiles(kCopyNames));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileWritingPosixTest,
                         ::testing::Values(SIGPIPE, SIGXFSZ, SIGUSR1, SIGABRT,
                                           SIGTERM, SIGINT, SIGSEGV, SIGALRM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
