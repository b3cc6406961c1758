// The run options on a terminal: the summary of --stats and the line of
// --explain come after the last step view, on rows of their own below it,
// in colours that can be read, and the mark under each tape points at its
// head's cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "terminal_test.h"

namespace {

class RunOptionsScreenTest : public ScreenTest {
 protected:
  // Starts the program with the arguments on an 80x24 terminal, starts the
  // run and lets it go on by itself until the prompt.
  ::testing::AssertionResult runWith(const std::vector<std::string>& args) {
    ProgramCommand command = multitapeIn(dir_.path());
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    screen_.reset(new PtyScreen(24, 80));
    if (!screen_->start(command)) {
      return ::testing::AssertionFailure() << screen_->error();
    }
    if (!screen_->waitForText("group Sost Name")) {
      return ::testing::AssertionFailure() << "no listing\n"
                                           << screen_->describe();
    }
    screen_->type("k ");
    if (!screen_->waitForText("press SPACE")) {
      return ::testing::AssertionFailure() << "no prompt\n"
                                           << screen_->describe();
    }
    return ::testing::AssertionSuccess();
  }

  // The first row that reads text (padded), or -1.
  int rowOf(const std::string& text) const {
    for (int r = 0; r < screen_->rows(); ++r) {
      if (screen_->row(r) == padded(text, screen_->columns())) return r;
    }
    return -1;
  }

  // The rows from `first` on show the lines (a line longer than the width
  // goes on in the next row), their text bright white on black as the step
  // view leaves the colours. (Wine's console shows black as the terminal's
  // default background once it has drawn attribute 7: see
  // tests/terminal/CMakeLists.txt.)
  ::testing::AssertionResult rowsRead(int first,
                                      const std::vector<std::string>& lines) {
    const size_t width = static_cast<size_t>(screen_->columns());
    int r = first;
    for (const std::string& line : lines) {
      size_t at = 0;
      do {
        std::string part = line.substr(at, width);
        if (screen_->row(r) != padded(part, screen_->columns())) {
          return ::testing::AssertionFailure()
                 << "row " << r << " should read \"" << part << "\"\n"
                 << screen_->describe();
        }
        ::testing::AssertionResult colours = readable(r, part.size());
        if (!colours) return colours;
        at += width;
        ++r;
      } while (at < line.size());
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult readable(int row, size_t length) {
    for (int c = 0; c < static_cast<int>(length); ++c) {
      ScreenCell cell = screen_->cell(row, c);
      bool black = cell.background == kBlackIndex ||
                   (programHasRunner() && cell.background == kDefaultColour);
      if (cell.foreground != kBrightWhiteIndex || !black) {
        return ::testing::AssertionFailure()
               << "row " << row << " column " << c << " has colours "
               << cell.foreground << " on " << cell.background << "\n"
               << screen_->describe();
      }
    }
    return ::testing::AssertionSuccess();
  }
};

// After the halt: the view of the last step, the end banner, an empty row,
// the summary, and the prompt three rows below its end.
TEST_F(RunOptionsScreenTest, SummaryAfterTheHaltBelowTheLastView) {
  writeTask(dir_, copyXY());
  ASSERT_TRUE(runWith({"--stats"}));
  const StepView last = copyXYViews().back();
  EXPECT_EQ(padded(last.header, 80), screen().row(0)) << screen().describe();
  EXPECT_EQ(padded(last.tapes[1].cells, 80), screen().row(5))
      << screen().describe();
  int end = rowOf(" __ END __");
  ASSERT_GT(end, 5) << screen().describe();
  EXPECT_TRUE(rowsRead(end + 2,
                       {"steps taken: 4", "final state: e", "tape 0: #xy^^^^",
                        "           | head on cell 3", "tape 1: #xy#^",
                        "           | head on cell 3", "", "", "press SPACE"}));
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
}

// After a failure: its line, the explanation, an empty row, the summary.
TEST_F(RunOptionsScreenTest, ExplanationAndSummaryAfterAFailure) {
  dir_.copyFixture("fails-left");
  ASSERT_TRUE(runWith({"--explain", "--stats"}));
  int failure = rowOf("nelzia uxodit' daleko na levo =) ");
  ASSERT_GT(failure, 1) << screen().describe();
  EXPECT_TRUE(
      rowsRead(failure + 1,
               {"Step 3, in state 'c', rule 'c [] |-> [] L d' (the rules file "
                "'rules.txt', line 4): tape 0 cannot move left from cell 0.",
                "", "steps taken: 2", "final state: c", "tape 0: #a^^^^",
                "        | head on cell 0", "", "", "press SPACE"}));
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(1, screen().exitCode());
}

}  // namespace
