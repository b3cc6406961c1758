// Rows at the window's edges: headers that run on into row 1, a header of
// exactly the window's width, a tape longer than the width, and more tapes
// than the window has rows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "terminal_test.h"

namespace {

// Rows expected on the screen, by row number.
typedef std::map<int, std::string> Rows;

class RowWidthTest : public TerminalTest {
 protected:
  // Waits for row 0 to show the start of the header.
  ::testing::AssertionResult stepToHeader(const std::string& header) {
    screen().type("k");
    std::string start = header.substr(0, width());
    if (screen().waitForRow(0, start)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no header \"" << start << "\"\n"
                                         << screen().describe();
  }

  // Types a key and waits until every row given reads its text, padded to
  // the width (a row may be drawn in more than one piece).
  ::testing::AssertionResult stepToRows(const Rows& rows) {
    screen().type("k");
    screen().waitUntil([&] { return showsRows(rows); });
    for (const auto& row : rows) {
      if (screen().row(row.first) != padded(row.second, width())) {
        return ::testing::AssertionFailure()
               << "row " << row.first << " should read \"" << row.second
               << "\"\n"
               << screen().describe();
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  bool showsRows(const Rows& rows) {
    for (const auto& row : rows) {
      if (screen().row(row.first) != padded(row.second, width())) return false;
    }
    return true;
  }
};

// Rules for one tape and no work tape that pass through the given states.
std::string chainOfStates(const std::vector<std::string>& names) {
  std::string rules;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    rules += names[i] + " # -> - C " + names[i + 1] + "\n";
  }
  return rules;
}

TEST_P(RowWidthTest, HeaderRowsRunOnShrinkAndFillTheWidthExactly) {
  const int w = width();
  // Headers are name + "[#] |-> [] C " + next name: w + 5, 18, w and w - 2
  // characters long.
  std::string n1 = "a" + std::string(w - 11, '1');
  std::string n2 = "bb", n3 = "ccc";
  std::string n4 = "d" + std::string(w - 17, '4');
  std::string h1 = n1 + "[#] |-> [] C " + n2;
  std::string h2 = n2 + "[#] |-> [] C " + n3;
  std::string h3 = n3 + "[#] |-> [] C " + n4;
  std::string h4 = n4 + "[#] |-> [] C e";
  Task task;
  task.rules = chainOfStates({n1, n2, n3, n4, "e"});
  task.tapes = {"#"};
  task.workTapes = 0;
  ASSERT_TRUE(start(task));
  ASSERT_TRUE(screen().waitForText("C e")) << screen().describe();

  std::string tail = h1.substr(w);
  ASSERT_TRUE(stepToRows({{0, h1.substr(0, w)}, {1, tail}, {3, "#"}}));
  // A shorter header blanks the rest of its own row only: the end of the
  // longer one stays on row 1.
  ASSERT_TRUE(stepToRows({{0, h2}, {1, tail}, {2, ""}, {3, "#"}}));
  // A header of exactly the width leaves the cursor at the start of row 1,
  // and the padding blanks that whole row.
  ASSERT_TRUE(stepToRows({{0, h3}, {1, ""}, {2, ""}, {3, "#"}}));
  ASSERT_TRUE(stepToRows({{0, h4}, {1, ""}, {2, ""}, {3, "#"}}));
}

TEST_P(RowWidthTest, TapeLongerThanTheWidthContinuesOnTheNextRow) {
  const int w = width();
  std::string cells = "#";
  for (int i = 0; i < w + 4; ++i) cells += static_cast<char>('a' + i % 26);
  Task task;
  task.rules = "a , -> - CC e\n";
  task.tapes = {cells, "#z"};
  task.workTapes = 0;
  ASSERT_TRUE(start(task));
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  ASSERT_TRUE(stepToRows(
      {{3, cells.substr(0, w)}, {4, cells.substr(w)}, {5, "#z"}, {6, ""}}));
  EXPECT_TRUE(
      coloursAre(screen(), 3, 0, 1, kBrightWhiteIndex, kBrightRedIndex));
  EXPECT_TRUE(coloursAre(screen(), 3, 1, w, kYellowIndex, kBlackIndex));
  EXPECT_TRUE(coloursAre(screen(), 4, 0, 5, kYellowIndex, kBlackIndex));
  EXPECT_TRUE(coloursAre(screen(), 4, 5, w, kBrightWhiteIndex, kBlackIndex));
}

// Fifteen tapes would need rows 3 to 31 of a window of 24 rows. The view is
// cut at the last row, tape 10's overlong row included, and the screen does
// not scroll: the header stays on row 0 step after step.
TEST_P(RowWidthTest, ManyTapesAreClippedAndNeverScrollTheScreenPosix) {
  const int w = width();
  const std::string any(14, ',');
  Task task;
  task.rules = "a " + any + " -> - " + std::string(15, 'R') + " b\n" + "b " +
               any + " -> - " + std::string(15, 'R') + " c\n" + "c " + any +
               " -> - " + std::string(15, 'C') + " e\n";
  task.tapes.assign(15, "#");
  task.tapes[10] = "#" + std::string(w + 10, 'L');
  task.workTapes = 0;
  ASSERT_TRUE(start(task));
  ASSERT_TRUE(screen().waitForText("group Sost Name : c"))
      << screen().describe();
  int scrolledByListing = screen().scrolledLines();

  const std::string text = "[" + any + "] |-> [] ";
  const char* headers[] = {"a", "b", "c"};
  const char* moves[] = {"RRRRRRRRRRRRRRR b", "RRRRRRRRRRRRRRR c",
                         "CCCCCCCCCCCCCCC e"};
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(stepToHeader(headers[step] + text + moves[step]));
    std::string lastRow = "#" + std::string(w - 1, 'L');
    ASSERT_TRUE(screen().waitForRow(23, lastRow)) << screen().describe();
    EXPECT_TRUE(coloursAre(screen(), 23, step, step + 1, kBrightWhiteIndex,
                           kBrightRedIndex));
    EXPECT_EQ(scrolledByListing, screen().scrolledLines())
        << screen().describe();
  }
  // After the view the banner's line feeds do scroll, as any text at the
  // bottom of a terminal does: the count above would have seen a scroll.
  screen().type("k");
  ASSERT_TRUE(screen().waitForText("press SPACE")) << screen().describe();
  EXPECT_LT(scrolledByListing, screen().scrolledLines());
}

INSTANTIATE_TEST_SUITE_P(Windows, RowWidthTest,
                         ::testing::ValuesIn(kWindowSizes), windowName);

}  // namespace
