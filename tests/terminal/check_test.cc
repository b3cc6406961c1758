// --check on a terminal: the listing and the warnings from the top of the
// screen, a byte of the user's files that could act as a control code shown
// as '?' in both, and the program ends by itself, no key read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "terminal_test.h"

namespace {

class CheckScreenTest : public ScreenTest {};

// The next state "q ESC 1" halts, and is near "q1"; the notes name it
// masked too.
TEST_F(CheckScreenTest, ListingAndWarningsShownEndsWithoutAKey) {
  Task task;
  task.rules =
      "q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q\x1b"
      "1\nq1 ^,^ -> # CC end\n";
  task.tapes = {"#a"};
  writeTask(dir_, task);
  ProgramCommand command = multitapeIn(dir_.path());
  command.argv.push_back("--check");
  screen_.reset(new PtyScreen(24, 80));
  ASSERT_TRUE(screen_->start(command)) << screen_->error();
  ASSERT_TRUE(screen_->waitForExit()) << screen_->describe();
  EXPECT_EQ(1, screen_->exitCode());
  const std::string warning =
      "rules.txt:2: warning: the next state 'q?1' has no rules, so the machine "
      "halts there; it is nearly the same as the state 'q1' (line 2), which "
      "has rules: write 'q1' to go on there, or choose a halting name less "
      "like it.";
  std::vector<std::string> rows = {"group Sost Name : q0",
                                   "q0 [#,#] |-> [#] RR q1",
                                   "",
                                   "group Sost Name : q1",
                                   "q1 [a,^] |-> [\\0] RR q?1",
                                   "q1 [^,^] |-> [#] CC end",
                                   ""};
  for (size_t at = 0; at < warning.size(); at += 80) {
    rows.push_back(warning.substr(at, 80));
  }
  rows.push_back("rules.txt:2: note: the machine halts in the state 'q?1'");
  rows.push_back("rules.txt:3: note: the machine halts in the state 'end'");
  rows.push_back("1 warning");
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(padded(rows[r], 80), screen_->row(static_cast<int>(r)))
        << screen_->describe();
  }
}

}  // namespace
