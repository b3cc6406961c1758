// Bytes from the task's files reach a terminal as '?' wherever they could
// act as control codes, however they get there: in plain mode on a
// terminal (TERM=dumb), and through an output file that is a terminal
// device (the task names \dev\tty). A task directory could otherwise
// retitle the window, switch screens or ring the bell.
#include <gtest/gtest.h>

#include <string>

#include "program.h"
#include "terminal_test.h"

namespace {

// An OSC sequence that would set the window's title (ended by the bell),
// and a switch to the alternate screen.
const char kHostile[] = "\x1b]0;owned\x07\x1b[?1049h";
const char kHostileShown[] = "?]0;owned??[?1049h";

// Whether the program wrote any byte that is neither printable ASCII nor a
// line control, outside the control sequences it writes itself (CSI ...).
bool rawControlBytes(const std::string& transcript) {
  for (size_t i = 0; i < transcript.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(transcript[i]);
    if (c == '\x1b' && i + 1 < transcript.size() && transcript[i + 1] == '[') {
      size_t end = transcript.find_first_not_of("0123456789;?", i + 2);
      if (end == std::string::npos) return true;
      if (transcript.compare(i, 8, "\x1b[?1049h") == 0) return true;
      i = end;
      continue;
    }
    if (c == '\n' || c == '\r') continue;
    if (c < 0x20 || c > 0x7E) return true;
  }
  return false;
}

class ControlsPosixTest : public ScreenTest {};

TEST_F(ControlsPosixTest, PlainModeOnADumbTerminal) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  Task task;
  task.rules = std::string("q") + kHostile + " , -> - CC e\n";
  task.tapes = {std::string("#a") + kHostile, "#b"};
  task.workTapes = 0;
  writeTask(dir_, task);
  ProgramCommand command = multitapeIn(dir_.path());
  command.environment.push_back("TERM=dumb");
  screen_.reset(new PtyScreen(24, 80));
  ASSERT_TRUE(screen().start(command)) << screen().error();
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  screen().type("kk");
  ASSERT_TRUE(screen().waitForText("press SPACE")) << screen().describe();
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
  EXPECT_TRUE(screen().showsText(std::string("q") + kHostileShown + " [,]"))
      << screen().describe();
  EXPECT_TRUE(screen().showsText(std::string("#a") + kHostileShown))
      << screen().describe();
  EXPECT_FALSE(rawControlBytes(screen().transcript()));
  EXPECT_EQ(0, screen().bells());
}

// The work tape gets the input tape's cells, and the output file is the
// program's own terminal.
TEST_F(ControlsPosixTest, OutputFileThatIsTheTerminal) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  dir_.write("work/option.txt", "task.txt\n");
  dir_.write("task.txt", "rules.txt 1 tapes.txt 1 \\dev\\tty 0\n");
  dir_.write("tapes.txt", std::string("#") + kHostile + "\n");
  dir_.write("rules.txt",
             "a #, -> # RR b\n"
             "b ^, -> # CC e\n"
             "b , -> \\0 RR b\n");
  screen_.reset(new PtyScreen(24, 80));
  ASSERT_TRUE(screen().start(multitapeIn(dir_.path()))) << screen().error();
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  screen().type("k ");
  ASSERT_TRUE(screen().waitForText("press SPACE")) << screen().describe();
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
  EXPECT_TRUE(screen().showsText(std::string("#") + kHostileShown + "#^"))
      << screen().describe();
  EXPECT_FALSE(rawControlBytes(screen().transcript()));
  EXPECT_EQ(0, screen().bells());
}

// The output file's text comes after the banner, where the program writes
// it, in the terminal's own colours, both when the views are sent as
// changes and when they are sent whole.
TEST_F(ControlsPosixTest, OutputFileThatIsTheTerminalFollowsTheBanner) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  for (bool fullRedraw : {false, true}) {
    SCOPED_TRACE(fullRedraw ? "sent whole" : "sent as changes");
    TaskDir dir;
    dir.copyFixture("copy");
    dir.write("task.txt", "rules.txt 1 tapes.txt 1 \\dev\\tty 0\n");
    ProgramCommand command = multitapeIn(dir.path());
    if (fullRedraw) command.environment.push_back("MULTITAPE_FULL_REDRAW=1");
    PtyScreen screen(10, 40);
    ASSERT_TRUE(screen.start(command)) << screen.error();
    ASSERT_TRUE(screen.waitForText("CC end")) << screen.describe();
    screen.type("kkkkk");
    ASSERT_TRUE(screen.waitForText("press SPACE")) << screen.describe();
    int row = screen.rowShowing(" __ END __#ab#^");
    ASSERT_LE(0, row) << screen.describe();
    EXPECT_TRUE(
        coloursAre(screen, row, 10, 15, kDefaultColour, kDefaultColour));
    screen.type(" ");
    ASSERT_TRUE(screen.waitForExit()) << screen.describe();
  }
}

}  // namespace
