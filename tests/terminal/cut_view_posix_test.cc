// A step view cut at the window's last row must not leave the colours of
// the cut on the terminal: whatever comes after the view (the next step's
// header and its padding, the banner, the prompt) is bright white on black,
// as the program believes it to be.
//
// The machine walks the head of the first tape and of the tape on the last
// row to the right, one cell per step, so that the cut at the end of the
// last row falls before the head, right after it and after it; two more
// tapes lie entirely below the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "terminal_test.h"

namespace {

struct CutCase {
  const char* name;
  int rows;
  int columns;
  // The cells on the last row: the width plus this (the cut then falls
  // inside them, or exactly where they end), and whether its head walks.
  int lengthOverWidth;
  bool lastHeadWalks;
};

void PrintTo(const CutCase& c, std::ostream* out) {
  *out << c.name;
}

const CutCase kCutCases[] = {
    {"HeadWalksThroughTheCut20x8", 8, 20, 3, true},
    {"HeadWalksThroughTheCut40x24", 24, 40, 3, true},
    {"CellsEndExactlyAtTheCut20x8", 8, 20, 0, false},
};

class CutViewPosixTest : public ScreenTest,
                         public ::testing::WithParamInterface<CutCase> {
 protected:
  // The tape whose row is the window's last one.
  int lastRowTape() const { return (GetParam().rows - 1 - 3) / 2; }
};

// A word of `length` cells: '#' then 'f's.
std::string tapeWord(int length) {
  return "#" + std::string(static_cast<size_t>(length - 1), 'f');
}

Task walkingTask(const CutCase& c, int lastRowTape) {
  const int tapes = lastRowTape + 3;
  std::string commas(static_cast<size_t>(tapes - 1), ',');
  std::string moves(static_cast<size_t>(tapes), 'C');
  moves[0] = 'R';
  if (c.lastHeadWalks) moves[static_cast<size_t>(lastRowTape)] = 'R';
  Task task;
  // The first tape ends the walk when its head reaches a blank.
  task.rules = "q0 ^" + commas + " -> - " + std::string(moves.size(), 'C') +
               " end\n" + "q0 " + commas + " -> - " + moves + " q0\n";
  task.tapes.assign(static_cast<size_t>(tapes), "#");
  task.tapes[0] = tapeWord(c.columns + 3);
  task.tapes[static_cast<size_t>(lastRowTape)] =
      tapeWord(c.columns + c.lengthOverWidth);
  task.workTapes = 0;
  return task;
}

// The first tape's head cell at `head` (its row runs on into row 4).
bool firstHeadShowsAt(const PtyScreen& screen, int head) {
  int row = 3 + head / screen.columns();
  int column = head % screen.columns();
  return screen.cell(row, column).background == kBrightRedIndex &&
         (head == 0 || screen.cell(3 + (head - 1) / screen.columns(),
                                   (head - 1) % screen.columns())
                               .background == kBlackIndex);
}

::testing::AssertionResult textIsBrightWhiteOnBlack(const PtyScreen& screen,
                                                    const std::string& text) {
  int row = screen.rowShowing(text);
  if (row < 0) {
    return ::testing::AssertionFailure() << "no \"" << text << "\" shown\n"
                                         << screen.describe();
  }
  int column = static_cast<int>(screen.row(row).find(text));
  return coloursAre(screen, row, column, column + static_cast<int>(text.size()),
                    kBrightWhiteIndex, kBlackIndex);
}

TEST_P(CutViewPosixTest, WhatFollowsACutViewIsBrightWhiteOnBlack) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  const CutCase& c = GetParam();
  ASSERT_TRUE(start(walkingTask(c, lastRowTape()), {c.rows, c.columns}));
  ASSERT_TRUE(screen().waitForText("q0 [^")) << screen().describe();
  const int lastRow = c.rows - 1;
  ASSERT_EQ(lastRow, 3 + 2 * lastRowTape());

  // Steps with the head on cells 0 .. width + 2 of the first tape, then the
  // step that reads its blank.
  const int steps = c.columns + 4;
  for (int head = 0; head < steps; ++head) {
    SCOPED_TRACE("step " + std::to_string(head + 1));
    screen().type("k");
    ASSERT_TRUE(screen().waitUntil([&] {
      return firstHeadShowsAt(screen(), head);
    })) << screen().describe();
    // The last row is cut at the window's width.
    int lastHead = c.lastHeadWalks ? head : 0;
    if (lastHead < c.columns) {
      EXPECT_TRUE(coloursAre(screen(), lastRow, lastHead, lastHead + 1,
                             kBrightWhiteIndex, kBrightRedIndex));
    }
    if (head == 0) continue;  // the first header comes after the clearing
    EXPECT_TRUE(
        coloursAre(screen(), 0, 0, c.columns, kBrightWhiteIndex, kBlackIndex));
  }
  screen().type("k");
  ASSERT_TRUE(screen().waitForText("press SPACE")) << screen().describe();
  EXPECT_TRUE(textIsBrightWhiteOnBlack(screen(), "__ END __"));
  EXPECT_TRUE(textIsBrightWhiteOnBlack(screen(), "press SPACE"));
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
  EXPECT_TRUE(screen().penIsDefault());
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutViewPosixTest, ::testing::ValuesIn(kCutCases),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
