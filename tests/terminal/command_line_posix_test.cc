// On a terminal, --version and a usage mistake print their lines and end:
// no control sequence, no prompt, and the keyboard mode as it was.
#include <termios.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "terminal_test.h"

namespace {

// One case: its test name, the arguments appended to the command, the expected exit code and the
// exact transcript.
struct Line {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::string shown;  // everything written, as the terminal passes it on
};

// Gives gtest the case's name to print instead of the struct's bytes.
void PrintTo(const Line& line, std::ostream* out) {
  *out << line.name;
}

const char kTryHelp[] = "Try 'multitape --help' for more information.\r\n";

// Version has an empty `shown`, so its output is checked only for beginning with "multitape ".
const Line kLines[] = {
    {"UnknownOption",
     {"--bogus"},
     2,
     std::string("multitape: unrecognized option '--bogus'\r\n") + kTryHelp},
    {"NoSuchTaskDirectory",
     {"nosuch"},
     2,
     std::string("multitape: cannot enter the task directory 'nosuch'\r\n") +
         kTryHelp},
    {"Version", {"--version"}, 0, ""},
};

class CommandLinePosixTest : public ScreenTest,
                             public ::testing::WithParamInterface<Line> {};

// Only these local-mode bits are compared before and after the run, together with VMIN and VTIME.
const tcflag_t kKeyboardFlags = ICANON | ECHO | ISIG | IEXTEN;

TEST_P(CommandLinePosixTest, LeavesTheTerminalUntouched) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  const Line& line = GetParam();
  dir_.copyFixture("copy");
  ProgramCommand command = multitapeIn(dir_.path());
  command.argv.insert(command.argv.end(), line.args.begin(), line.args.end());
  screen_.reset(new PtyScreen(24, 80));
  ASSERT_TRUE(screen().start(command)) << screen().error();
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();

  EXPECT_EQ(line.exitCode, screen().exitCode());
  const std::string& shown = screen().transcript();
  if (line.shown.empty()) {
    // A result of 0 requires the text to start with "multitape ", not merely contain it.
    EXPECT_EQ(0u, shown.find("multitape ")) << shown;
  } else {
    EXPECT_EQ(line.shown, shown);
  }
  // Any ESC in the transcript means a control sequence was written.
  EXPECT_EQ(std::string::npos, shown.find('\x1b')) << shown;
  termios before = screen().modeBefore();
  termios after = screen().modeNow();
  EXPECT_EQ(before.c_lflag & kKeyboardFlags, after.c_lflag & kKeyboardFlags);
  EXPECT_EQ(before.c_cc[VMIN], after.c_cc[VMIN]);
  EXPECT_EQ(before.c_cc[VTIME], after.c_cc[VTIME]);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLinePosixTest,
                         ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<Line>& info) {
                           // The case's name becomes the test's suffix, as in
                           // CommandLine/CommandLinePosixTest.LeavesTheTerminalUntouched/Version.
                           return std::string(info.param.name);
                         });

}  // namespace
