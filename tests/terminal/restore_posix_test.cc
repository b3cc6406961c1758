// However the program ends, it leaves the terminal as it found it: the
// keyboard mode (canonical input, echo) and default colours for whatever is
// written next. Endings: the closing space after a normal run and after a
// failure line, and every ending signal in a key wait and while running.
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include "program.h"
#include "terminal_test.h"

namespace {

// Ways to bring a program to the point where it is ended.
bool toStartKey(PtyScreen& screen) {
  return screen.waitForText("group Sost Name");
}

bool toStepMode(PtyScreen& screen) {
  if (!toStartKey(screen)) return false;
  screen.type("k");
  // The listing is gone and the first tape shows.
  return screen.waitUntil([&] {
    return !screen.showsText("group Sost Name") && screen.row(3)[0] == '#';
  });
}

bool toPrompt(PtyScreen& screen) {
  if (!toStepMode(screen)) return false;
  screen.type(" ");
  return screen.waitForText("press SPACE");
}

// Continuous running with no delay: many step views have come.
bool toRunning(PtyScreen& screen) {
  if (!toStepMode(screen)) return false;
  size_t from = screen.transcript().size();
  screen.type(" ");
  return screen.waitUntil([&] {
    return countOf(screen.transcript().substr(from), "\x1b[1;1H") > 20;
  });
}

struct Ending {
  const char* name;
  const char* fixture;
  bool (*reach)(PtyScreen& screen);
  const char* keys;  // typed to end it, or
  int signal;        // sent to end it
  int exitCode;      // expected; -1 when the signal ends it
  int exitSignal;
  bool coloured;  // the step view's colours are set when it is ended
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

const Ending kEndings[] = {
    {"NormalEnd", "copy", toPrompt, " ", 0, 0, 0, true},
    {"AfterFailureLine", "fails-left", toPrompt, " ", 0, 1, 0, true},
    {"InterruptKeyAtStartKey", "copy", toStartKey, "\x03", 0, -1, SIGINT,
     false},
    {"InterruptKeyInStepMode", "copy", toStepMode, "\x03", 0, -1, SIGINT, true},
    {"InterruptKeyAtPrompt", "copy", toPrompt, "\x03", 0, -1, SIGINT, true},
    {"InterruptKeyWhileRunning", "endless", toRunning, "\x03", 0, -1, SIGINT,
     true},
    {"QuitKeyWhileRunning", "endless", toRunning, "\x1c", 0, -1, SIGQUIT, true},
    {"TerminateWhileRunning", "endless", toRunning, "", SIGTERM, -1, SIGTERM,
     true},
    {"HangupInStepMode", "copy", toStepMode, "", SIGHUP, -1, SIGHUP, true},
    // Every other signal whose default action ends the program, sent while
    // it runs: the faults as another process sends them.
    {"Pipe", "endless", toRunning, "", SIGPIPE, -1, SIGPIPE, true},
    {"Alarm", "endless", toRunning, "", SIGALRM, -1, SIGALRM, true},
    {"User1", "endless", toRunning, "", SIGUSR1, -1, SIGUSR1, true},
    {"User2", "endless", toRunning, "", SIGUSR2, -1, SIGUSR2, true},
    {"CpuLimit", "endless", toRunning, "", SIGXCPU, -1, SIGXCPU, true},
    {"FileSizeLimit", "endless", toRunning, "", SIGXFSZ, -1, SIGXFSZ, true},
    {"VirtualAlarm", "endless", toRunning, "", SIGVTALRM, -1, SIGVTALRM, true},
    {"ProfilingAlarm", "endless", toRunning, "", SIGPROF, -1, SIGPROF, true},
    {"Abort", "endless", toRunning, "", SIGABRT, -1, SIGABRT, true},
    {"SegmentationFault", "endless", toRunning, "", SIGSEGV, -1, SIGSEGV, true},
    {"BusError", "endless", toRunning, "", SIGBUS, -1, SIGBUS, true},
    {"FloatingPointError", "endless", toRunning, "", SIGFPE, -1, SIGFPE, true},
    {"IllegalInstruction", "endless", toRunning, "", SIGILL, -1, SIGILL, true},
    {"User1InStepMode", "copy", toStepMode, "", SIGUSR1, -1, SIGUSR1, true},
    {"AbortAtStartKey", "copy", toStartKey, "", SIGABRT, -1, SIGABRT, false},
};

class RestorePosixTest : public ScreenTest,
                         public ::testing::WithParamInterface<Ending> {};

const tcflag_t kKeyboardFlags = ICANON | ECHO | ISIG | IEXTEN;

TEST_P(RestorePosixTest, KeyboardModeAndColoursAreAsBefore) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  const Ending& ending = GetParam();
  ASSERT_TRUE(startFixture(ending.fixture));
  ASSERT_TRUE(ending.reach(screen())) << screen().describe();
  ASSERT_TRUE(screen().running()) << screen().describe();
  // The program's keyboard mode: no canonical input, no echo, interrupt
  // keys and output processing on, one byte per read.
  termios set = screen().modeNow();
  EXPECT_EQ(ISIG | IEXTEN, set.c_lflag & kKeyboardFlags);
  EXPECT_TRUE(set.c_oflag & OPOST);
  EXPECT_EQ(1, set.c_cc[VMIN]);
  EXPECT_EQ(0, set.c_cc[VTIME]);
  EXPECT_EQ(ending.coloured, !screen().penIsDefault());

  screen().type(ending.keys);
  if (ending.signal != 0) screen().signal(ending.signal);
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();

  EXPECT_EQ(ending.exitCode, screen().exitCode());
  EXPECT_EQ(ending.exitSignal, screen().exitSignal());
  termios before = screen().modeBefore();
  termios after = screen().modeNow();
  EXPECT_EQ(before.c_lflag & kKeyboardFlags, after.c_lflag & kKeyboardFlags);
  EXPECT_EQ(before.c_oflag, after.c_oflag);
  EXPECT_EQ(before.c_cc[VMIN], after.c_cc[VMIN]);
  EXPECT_EQ(before.c_cc[VTIME], after.c_cc[VTIME]);
  EXPECT_TRUE(screen().penIsDefault()) << screen().describe();
}

INSTANTIATE_TEST_SUITE_P(Endings, RestorePosixTest,
                         ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

// Text another program writes after this one has ended, on the same
// terminal, comes in the terminal's own colours.
TEST_F(ScreenTest, TextAfterTheProgramHasDefaultColoursPosix) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  dir_.copyFixture("fails-left");
  ProgramCommand command = multitapeIn(dir_.path());
  command.argv = {"/bin/sh", "-c", "\"$0\"; printf AFTER", command.argv[0]};
  screen_.reset(new PtyScreen(24, 80));
  ASSERT_TRUE(screen().start(command)) << screen().error();
  ASSERT_TRUE(toPrompt(screen())) << screen().describe();
  screen().type(" ");
  ASSERT_TRUE(screen().waitForText("AFTER")) << screen().describe();
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  for (int r = 0; r < screen().rows(); ++r) {
    size_t column = screen().row(r).find("AFTER");
    if (column == std::string::npos) continue;
    int c = static_cast<int>(column);
    EXPECT_TRUE(
        coloursAre(screen(), r, c, c + 5, kDefaultColour, kDefaultColour));
  }
}

}  // namespace

// The stop key leaves the terminal as found while the program is stopped;
// when it continues, the keyboard mode is set again and the next step view
// comes in its own colours. The same again at a second stop.
TEST_F(ScreenTest, StopKeyRestoresTheTerminalAndContinuingSetsItAgainPosix) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  dir_.copyFixture("copy");
  ProgramCommand command = multitapeIn(dir_.path());
  command.asJob = true;
  screen_.reset(new PtyScreen(24, 80));
  ASSERT_TRUE(screen().start(command)) << screen().error();
  ASSERT_TRUE(toStepMode(screen())) << screen().describe();
  termios before = screen().modeBefore();

  const StepView kNext[] = {
      {"q1[a,^] |-> [\\0] RR q1", {{"#ab", 1}, {"#^^^^", 1}}},
      {"q1[b,^] |-> [\\0] RR q1", {{"#ab^^^^", 2}, {"#a^^^", 2}}},
  };
  for (const StepView& next : kNext) {
    SCOPED_TRACE(next.header);
    screen().type("\x1a");
    ASSERT_TRUE(screen().waitUntil([&] { return screen().stopped(); }))
        << screen().describe();
    EXPECT_EQ(before.c_lflag & kKeyboardFlags,
              screen().modeNow().c_lflag & kKeyboardFlags);
    // The reset is written before the program stops; it may still be on
    // its way through the terminal.
    EXPECT_TRUE(screen().waitUntil([&] { return screen().penIsDefault(); }))
        << screen().describe();

    screen().signal(SIGCONT);
    ASSERT_TRUE(screen().waitUntil([&] {
      return !screen().stopped() &&
             (screen().modeNow().c_lflag & (ICANON | ECHO)) == 0;
    })) << screen().describe();
    EXPECT_TRUE(stepTo("k", next));
    EXPECT_FALSE(screen().penIsDefault());
  }

  screen().type("  ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
  EXPECT_EQ(before.c_lflag & kKeyboardFlags,
            screen().modeNow().c_lflag & kKeyboardFlags);
}
