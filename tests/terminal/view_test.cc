// What the screen shows: the listing, the cleared screen, the step view's
// rows and colours, and how rows behave at the window's width.
#include <gtest/gtest.h>

#include "terminal_test.h"

namespace {

class ViewTest : public TerminalTest {};

TEST_P(ViewTest, ListingThenOneKeyClearsTheScreenForTheFirstStep) {
  ASSERT_TRUE(start(copyXY()));
  std::vector<std::string> listing = copyXYListing();
  ASSERT_TRUE(screen().waitForRow(6, listing[6])) << screen().describe();
  for (int r = 0; r < height(); ++r) {
    std::string line = r < static_cast<int>(listing.size()) ? listing[r] : "";
    EXPECT_EQ(padded(line, width()), screen().row(r)) << "row " << r;
  }
  EXPECT_TRUE(stepTo("k", copyXYViews()[0]));
}

TEST_P(ViewTest, EachStepShowsHeaderAndTapesOnTheirRows) {
  ASSERT_TRUE(start(copyXY()));
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  for (const StepView& view : copyXYViews()) {
    EXPECT_TRUE(stepTo("k", view));
  }
}

TEST_P(ViewTest, HeaderAfterTheFirstStepIsBrightWhiteOnBlack) {
  ASSERT_TRUE(start(copyXY()));
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  ASSERT_TRUE(stepTo("k", copyXYViews()[0]));
  ASSERT_TRUE(stepTo("k", copyXYViews()[1]));
  // The padding of the last tape row of the step before sets the colours.
  EXPECT_TRUE(
      coloursAre(screen(), 0, 0, width(), kBrightWhiteIndex, kBlackIndex));
}

TEST_P(ViewTest, ControlBytesFromFilesShowAsQuestionMarks) {
  Task task;
  // A state name and a tape that would clear the screen, ring, move the
  // cursor and colour the rest red if they reached the terminal as such.
  task.rules = "\x1b[2J , -> - CC e\n";
  task.tapes = {"#a\x01\x07\x08\x0b\x0c\x1b[31mz\x7f", "#b"};
  task.workTapes = 0;
  ASSERT_TRUE(start(task));
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  StepView view = {"?[2J[,] |-> [] CC e", {{"#a??????[31mz?", 0}, {"#b", 0}}};
  EXPECT_TRUE(stepTo("k", view));
  EXPECT_EQ(0, screen().bells());
}

// A POSIX terminal takes bytes 0x80-0xFF as parts of characters (or as C1
// controls: 0x9B starts a control sequence on some): each shows as '?'.
TEST_P(ViewTest, BytesAbove127ShowAsQuestionMarksPosix) {
  Task task;
  task.rules = "a , -> - CC e\n";
  task.tapes = {
      "#\x80\x9b"
      "31m\xc3\xa9\xff",
      "#b"};
  task.workTapes = 0;
  ASSERT_TRUE(start(task));
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  StepView view = {"a[,] |-> [] CC e", {{"#??31m???", 0}, {"#b", 0}}};
  EXPECT_TRUE(stepTo("k", view));
}

// After the window is resized, rows are padded to the new width: no
// padding runs on into the rows that should stay blank.
TEST_P(ViewTest, PaddingFollowsAResizedWindowPosix) {
  ASSERT_TRUE(start(copyXY()));
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  ASSERT_TRUE(stepTo("k", copyXYViews()[0]));
  // Narrower, so the terminal emulator itself adds no cells to the rows.
  screen().resize(height(), width() == 80 ? 40 : 19);
  ASSERT_TRUE(stepTo("k", copyXYViews()[1]));
  for (int r : {1, 2, 4, 6}) {
    EXPECT_TRUE(coloursAre(screen(), r, 0, screen().columns(), kDefaultColour,
                           kDefaultColour));
  }
}

TEST_P(ViewTest, FailureLineRingsOnceThenThePromptFollows) {
  ASSERT_TRUE(startFixture("fails-left"));
  ASSERT_TRUE(screen().waitForText("group Sost Name : c"))
      << screen().describe();
  screen().type("k ");
  ASSERT_TRUE(screen().waitForText("press SPACE")) << screen().describe();
  EXPECT_EQ(1, screen().bells());
  // The message may run on over several rows; the prompt comes three line
  // feeds after its end.
  const std::string message = "nelzia uxodit' daleko na levo =) ";
  const int rows = (static_cast<int>(message.size()) + width() - 1) / width();
  int failure = -1;
  for (int r = 0; r + rows <= height() && failure < 0; ++r) {
    std::string text;
    for (int i = 0; i < rows; ++i) text += screen().row(r + i);
    if (text == padded(message, rows * width())) failure = r;
  }
  ASSERT_GT(failure, 3) << screen().describe();
  EXPECT_EQ(padded("press SPACE", width()),
            screen().row(failure + rows - 1 + 3))
      << screen().describe();
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(1, screen().exitCode());
}

INSTANTIATE_TEST_SUITE_P(Windows, ViewTest, ::testing::ValuesIn(kWindowSizes),
                         windowName);

}  // namespace
