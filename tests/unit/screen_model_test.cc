#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Console attributes' low bytes and their colours.
const int kWhite = 0x0F;   // bright white on black: 97;40
const int kYellow = 0x0E;  // yellow on black: 93;40
const int kHead = 0xCF;    // bright white on bright red: 97;101
const int kDefault = ScreenModel::kDefaultColours;

// Cells written from (column, row) along the row in the given colours,
// after a placement there, or (continues) right after the cells before
// them, as the terminal's wrap takes text on from a row's last column.
struct Cells {
  int32_t column;
  int32_t row;
  std::string text;
  int colours;
  bool continues = false;
};

void draw(ScreenModel& model, const std::vector<Cells>& view) {
  for (const Cells& cells : view) {
    if (!cells.continues) model.placed(cells.column, cells.row);
    model.setPen(cells.colours);
    model.draw(cells.column, cells.row, cells.text.data(), cells.text.size());
  }
}

class ScreenModelTest : public ::testing::Test {
 protected:
  void SetUp() override { model.resize(10, 4); }

  // A view sent as changes, from the terminal colours given; the view's
  // own bytes would end in the colours of its last cells. Returns what
  // replaces them.
  std::string changes(const std::vector<Cells>& view, int colours) {
    draw(model, view);
    std::string sent;
    terminalColours = colours;
    model.appendChanges(view.back().colours, &sent, &terminalColours);
    return sent;
  }

  // The first view is sent whole; the second as changes.
  std::string changes(const std::vector<Cells>& first,
                      const std::vector<Cells>& second, int colours) {
    draw(model, first);
    model.keepDrawn();
    return changes(second, colours);
  }

  ScreenModel model;
  int terminalColours = kWhite;
};

// Two rows of a view in white: "abcdefghij" and "klmno".
const std::vector<Cells> kRows = {{0, 0, "abcdefghij", kWhite},
                                  {0, 1, "klmno", kWhite}};

const std::string kHome = "\x1b[1;1H";

TEST_F(ScreenModelTest, EachRunOfChangedCellsAfterAPlacement) {
  struct Case {
    const char* name;
    std::vector<Cells> second;
    std::string sent;  // after the placement at the top left corner
  };
  const Case kCases[] = {
      // The cursor goes where the view's bytes leave it: after "klmno".
      {"NothingChanged", kRows, "\x1b[2;6H"},
      {"FirstCell", {{0, 0, "X", kWhite}}, "X"},
      {"OneRun", {{3, 0, "XY", kWhite}}, "\x1b[1;4HXY"},
      // Equal cells between two changes part two runs.
      {"TwoRuns", {{0, 0, "XbcY", kWhite}}, "X\x1b[1;4HY"},
      {"FarCell", {{7, 3, "X", kWhite}}, "\x1b[4;8HX"},
      {"TwoRows",
       {{8, 0, "XY", kWhite}, {0, 1, "Z", kWhite}},
       "\x1b[1;9HXY\x1b[2;1HZ"},
      // Cells never drawn are not known: all are sent.
      {"UnknownCells", {{0, 2, "ab", kWhite}}, "\x1b[3;1Hab"},
      {"Colours", {{2, 0, "c", kYellow}}, "\x1b[1;3H\x1b[0;93;40mc"},
      {"ColoursOfTwo",
       {{2, 0, "c", kHead}, {3, 0, "d", kYellow}},
       "\x1b[1;3H\x1b[0;97;101mc\x1b[0;93;40md"},
      {"DefaultColours", {{1, 0, "b", kDefault}}, "\x1b[1;2H\x1b[0mb"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EXPECT_EQ(kHome + c.sent, changes(kRows, c.second, kWhite));
    EXPECT_TRUE(model.knows());
  }
}

TEST_F(ScreenModelTest, ColoursFromTheTerminalsColours) {
  struct Case {
    const char* name;
    int terminal;
    int cell;
    std::string sent;
  };
  const Case kCases[] = {
      {"FromAnAttribute", kWhite, kHead, "\x1b[0;97;101m"},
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

// However the changes end, the cursor and the colours end where the view's
// own bytes leave them. After the last column the terminal holds a pending
// wrap, which writing that cell again brings back.
TEST_F(ScreenModelTest, TheCursorAndColoursEndAsTheViewsBytesLeaveThem) {
  struct Case {
    const char* name;
    std::vector<Cells> view;  // drawn twice, with a change at (0, 0)
    int endColours;           // the colours the view's bytes end in
    std::string sent;         // after the change
  };
  const Case kCases[] = {
      {"AfterTheText", {{0, 1, "klmno", kWhite}}, kWhite, "\x1b[2;6H"},
      {"AtThePendingWrap",
       {{0, 1, "klmnopqrs", kWhite}, {9, 1, "t", kYellow}},
       kYellow,
       "\x1b[2;10H\x1b[0;93;40mt"},
      {"AlreadyThere", {}, kWhite, ""},
      {"InOtherColours", {}, kYellow, "\x1b[0;93;40m"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<Cells> first = {{0, 0, "a", kWhite}};
    std::vector<Cells> second = {{0, 0, "X", kWhite}};
    first.insert(first.end(), c.view.begin(), c.view.end());
    second.insert(second.end(), c.view.begin(), c.view.end());
    draw(model, first);
    model.keepDrawn();
    draw(model, second);
    std::string sent;
    terminalColours = kWhite;
    model.appendChanges(c.endColours, &sent, &terminalColours);
    EXPECT_EQ(kHome + "X" + c.sent, sent);
    EXPECT_EQ(c.endColours, terminalColours);
  }
}

// Where the view's bytes run on from a row's last column onto the next row
// by the terminal's own wrap, the changes make that wrap too, once: a
// terminal that marks such rows joins them again when it grows wider.
TEST_F(ScreenModelTest, WrapsOfTheViewAreMadeOnce) {
  const std::vector<Cells> placed = {{0, 0, "abcdefghij", kWhite},
                                     {0, 1, "klm", kWhite}};
  const std::vector<Cells> wrapped = {{0, 0, "abcdefghij", kWhite},
                                      {0, 1, "klm", kWhite, true}};
  // Unchanged cells around the new wrap are written again, in one go.
  EXPECT_EQ(kHome + "\x1b[1;10Hjk\x1b[2;4H", changes(placed, wrapped, kWhite));
  // Then the terminal has wrapped there: nothing more.
  EXPECT_EQ(kHome + "\x1b[2;4H", changes(wrapped, kWhite));
  // A changed cell after the wrap follows the last column directly.
  EXPECT_EQ(kHome + "\x1b[1;10HXY\x1b[2;4H",
            changes({{0, 0, "abcdefghiX", kWhite}, {0, 1, "Ylm", kWhite, true}},
                    kWhite));
  // Cells on both sides of a row's end that the view placed: each run
  // gets its placement, and no wrap is made.
  SetUp();
  EXPECT_EQ(
      kHome + "\x1b[1;10HX\x1b[2;1HY\x1b[2;4H",
      changes(placed, {{0, 0, "abcdefghiX", kWhite}, {0, 1, "Ylm", kWhite}},
              kWhite));
}

// A wrap the view's bytes made, sent whole, is known as made.
TEST_F(ScreenModelTest, WrapsOfAViewSentWholeAreKnown) {
  const std::vector<Cells> wrapped = {{0, 0, "abcdefghij", kWhite},
                                      {0, 1, "klm", kWhite, true}};
  EXPECT_EQ(kHome + "\x1b[2;4H", changes(wrapped, wrapped, kWhite));
}

// A resize and forget() leave the model knowing nothing: the next view is
// sent whole, and after it every cell it did not draw is sent again.
TEST_F(ScreenModelTest, ResizeAndForgetLeaveNothingKnown) {
  const std::vector<Cells> wrapped = {{0, 0, "abcdefghij", kWhite},
                                      {0, 1, "klm", kWhite, true}};
  for (bool resize : {true, false}) {
    SCOPED_TRACE(resize ? "resize" : "forget");
    SetUp();
    draw(model, wrapped);
    model.keepDrawn();
    ASSERT_TRUE(model.knows());
    if (resize) {
      ASSERT_TRUE(model.resize(10, 4));
    } else {
      model.forget();
    }
    EXPECT_FALSE(model.knows());
    draw(model, {{0, 3, "ab", kWhite}});
    model.keepDrawn();
    EXPECT_EQ(kHome + "abcdefghijklm", changes(wrapped, kWhite));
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
