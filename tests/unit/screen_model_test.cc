#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/output_buffer.h"

namespace {

std::string received;

bool recordingSink(const char* bytes, size_t n) {
  received.append(bytes, n);
  return true;
}

// Console attributes' low bytes and their colours.
const int kWhite = 0x0F;   // bright white on black: 97;40
const int kYellow = 0x0E;  // yellow on black: 93;40
const int kHead = 0xCF;    // bright white on bright red: 97;101
const int kDefault = ScreenModel::kDefaultColours;

// Cells written from (column, row) along the row in the given colours.
struct Cells {
  int32_t column;
  int32_t row;
  std::string text;
  int colours;
};

void draw(ScreenModel& model, const std::vector<Cells>& view) {
  for (const Cells& cells : view) {
    model.setPen(cells.colours);
    model.draw(cells.column, cells.row, cells.text.data(), cells.text.size());
  }
}

class ScreenModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    received.clear();
    model.resize(10, 4);
  }

  // The first view is sent whole; the second as changes, from the
  // terminal colours given. Returns what replaced the second view.
  std::string changes(const std::vector<Cells>& first,
                      const std::vector<Cells>& second, int colours) {
    draw(model, first);
    model.keepDrawn();
    draw(model, second);
    OutputBuffer out(recordingSink);
    terminalColours = colours;
    model.sendChanges(out, &terminalColours);
    out.flush();
    std::string sent;
    sent.swap(received);
    return sent;
  }

  ScreenModel model;
  int terminalColours = kWhite;
};

// Two rows of a view in white: "abcdefghij" and "klmno".
const std::vector<Cells> kRows = {{0, 0, "abcdefghij", kWhite},
                                  {0, 1, "klmno", kWhite}};

const char kHome[] = "\x1b[1;1H";

TEST_F(ScreenModelTest, OnlyChangedCellsWithTheShortestMoves) {
  struct Case {
    const char* name;
    std::vector<Cells> second;
    std::string sent;  // after the placement at the top left corner
  };
  const Case kCases[] = {
      {"NothingChanged", kRows, ""},
      {"FirstCell", {{0, 0, "X", kWhite}}, "X"},
      // Rewriting three equal cells is shorter than ESC [ 3 C.
      {"RewritesThreeCells", {{3, 0, "X", kWhite}}, "abcX"},
      {"StepsOverFive",
       {{5, 0, "X", kWhite}},
       "\x1b[5C"
       "X"},
      {"StepsOverOne", {{1, 0, "X", kWhite}}, "aX"},
      // The gap between two changes is rewritten or stepped over.
      {"GapRewritten", {{0, 0, "XbcY", kWhite}}, "XbcY"},
      {"GapSteppedOver", {{0, 0, "XbcdefgY", kWhite}}, "X\x1b[6CY"},
      // A line feed (carriage return and line feed on the wire) beats
      // ESC [ 2 H; two of them tie with ESC [ 3 H, which is kept.
      {"NextRowStart",
       {{0, 1, "X", kWhite}},
       "\n"
       "X"},
      {"TwoRowsDown",
       {{0, 2, "X", kWhite}},
       "\x1b[3H"
       "X"},
      {"NextRowAfterOne", {{0, 1, "kX", kWhite}}, "\nkX"},
      {"FarCell",
       {{7, 3, "X", kWhite}},
       "\x1b[4;8H"
       "X"},
      // Cells never drawn are not rewritten: the cursor steps over them.
      {"NextRowThenStep",
       {{8, 1, "XY", kWhite}, {0, 1, "Z", kWhite}},
       "\nZ\x1b[7CXY"},
      // Straight down: ESC [ B.
      {"SameColumnBelow",
       {{6, 0, "X", kWhite}, {7, 1, "Y", kWhite}},
       "\x1b[6CX\x1b[BY"},
      // Further left on the next row: a line feed and rewritten cells.
      {"LineFeedAndRewrite",
       {{6, 0, "X", kWhite}, {2, 1, "Y", kWhite}},
       "\x1b[6CX\nklY"},
      {"Colours", {{2, 0, "c", kYellow}}, "ab\x1b[93mc"},
      {"ColoursOfTwo",
       {{2, 0, "c", kHead}, {3, 0, "d", kYellow}},
       "ab\x1b[101mc\x1b[93;40md"},
      {"DefaultColours", {{1, 0, "b", kDefault}}, "a\x1b[0mb"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EXPECT_EQ(kHome + c.sent, changes(kRows, c.second, kWhite));
  }
}

TEST_F(ScreenModelTest, CellsInOtherColoursAreNotRewritten) {
  // Cells 0..2 are yellow: the cursor steps over them, unless the changed
  // cell takes their colours; then the colour change comes first.
  std::vector<Cells> first = {{0, 0, "abc", kYellow},
                              {3, 0, "defghij", kWhite}};
  EXPECT_EQ(std::string(kHome) + "\x1b[3CX",
            changes(first, {{3, 0, "X", kWhite}}, kWhite));
  SetUp();
  EXPECT_EQ(std::string(kHome) + "\x1b[93mabcX",
            changes(first, {{3, 0, "X", kYellow}}, kWhite));
}

TEST_F(ScreenModelTest, ColourFormsFromTheTerminalsColours) {
  struct Case {
    const char* name;
    int terminal;
    int cell;
    std::string sent;
  };
  const Case kCases[] = {
      {"FromAnAttribute", kWhite, kHead, "\x1b[101m"},
      {"BothChange", kHead, kYellow, "\x1b[93;40m"},
      {"FromDefault", kDefault, kYellow, "\x1b[0;93;40m"},
      {"FromUnknown", ScreenModel::kUnknownColours, kYellow, "\x1b[0;93;40m"},
      {"ToDefault", kYellow, kDefault, "\x1b[0m"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::string sent =
        changes({{0, 0, "a", kWhite}}, {{0, 0, "a", c.cell}}, c.terminal);
    EXPECT_EQ(kHome + c.sent + "a", sent);
    EXPECT_EQ(c.cell, terminalColours);
  }
}

// After the last column the terminal holds a pending wrap: the next
// character goes to the start of the next row, but never below the last
// row, which would scroll the screen.
TEST_F(ScreenModelTest, PendingWrapAtTheLastColumn) {
  std::vector<Cells> full = {{0, 0, "abcdefghij", kWhite},
                             {0, 1, "klmnopqrst", kWhite},
                             {0, 2, "uvwxyzABCD", kWhite},
                             {0, 3, "EFGHIJKLMN", kWhite}};
  struct Case {
    const char* name;
    std::vector<Cells> second;
    std::string sent;
  };
  const Case kCases[] = {
      {"WrapsOntoTheNextRow",
       {{9, 0, "X", kWhite}, {0, 1, "Y", kWhite}},
       "\x1b[9C"
       "X"
       "Y"},
      {"RewritesAfterTheWrap",
       {{9, 0, "X", kWhite}, {2, 1, "Y", kWhite}},
       "\x1b[9C"
       "XklY"},
      {"WrapThenRewriteOnTheLastRow",
       {{9, 2, "X", kWhite}, {9, 3, "Y", kWhite}, {5, 3, "Z", kWhite}},
       "\x1b[3;10HXEFGHIZKLMY"},
      {"LastCellThenNothing", {{9, 3, "Y", kWhite}}, "\x1b[4;10HY"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EXPECT_EQ(kHome + c.sent, changes(full, c.second, kWhite));
  }
}

TEST_F(ScreenModelTest, UnknownCellsAreSent) {
  // Row 2 was never drawn: all its cells go, the unchanged ones included.
  EXPECT_EQ(std::string(kHome) +
                "\x1b[3H"
                "ab",
            changes(kRows, {{0, 2, "ab", kWhite}}, kWhite));
  SetUp();
  model.forget();
  draw(model, kRows);
  EXPECT_FALSE(model.knows());
  model.keepDrawn();
  EXPECT_TRUE(model.knows());
}

TEST_F(ScreenModelTest, ReturnPutsTheCursorWhereTheViewLeftIt) {
  struct Case {
    const char* name;
    std::vector<Cells> view;  // drawn twice, with a change at (0, 0)
    std::string sent;         // by the return
  };
  // The view ends after "klmno" on row 1, or fills row 1: then a wrap is
  // pending at its last cell, which is rewritten in its colours to bring
  // the cursor back.
  const Case kCases[] = {
      {"AfterTheText", {{0, 1, "klmno", kWhite}}, "\x1b[2;6H"},
      {"AtThePendingWrap",
       {{0, 1, "klmnopqrs", kWhite}, {9, 1, "t", kYellow}},
       "\x1b[2;10Ht"},
      {"InItsColours",
       {{0, 1, "klmnopqrs", kYellow}, {9, 1, "t", kWhite}},
       "\x1b[0;97;40m\x1b[2;10Ht"},
      {"AlreadyThere", {}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<Cells> first = {{0, 0, "a", kWhite}};
    std::vector<Cells> second = {{0, 0, "X", kWhite}};
    first.insert(first.end(), c.view.begin(), c.view.end());
    second.insert(second.end(), c.view.begin(), c.view.end());
    changes(first, second, kWhite);
    EXPECT_EQ(c.sent.empty(), model.cursorAsDrawn());
    OutputBuffer out(recordingSink);
    terminalColours = kYellow;
    model.sendReturn(out, &terminalColours);
    out.flush();
    EXPECT_EQ(c.sent, received);
    EXPECT_TRUE(model.cursorAsDrawn());
  }
}

TEST_F(ScreenModelTest, TooLargeAWindowIsNotModelled) {
  EXPECT_TRUE(model.resize(1024, 1024));
  EXPECT_FALSE(model.resize(1025, 1024));
  EXPECT_FALSE(model.usable());
  draw(model, kRows);
  model.keepDrawn();
  EXPECT_FALSE(model.knows());
}

}  // namespace
