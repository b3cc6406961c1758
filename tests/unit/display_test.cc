/*
 * Tests how the rule listing and the step view reach the output, which the platform layer captures
 * either as a plain stream or as a terminal of a given width and height. Each test loads a machine
 * through the fixture, draws a listing or one or more step views, and compares the captured bytes
 * with expected text. That text is built from cursor-position sequences, colour sequences and
 * blank padding. In plain mode bytes pass through unchanged. On a terminal, control and high bytes
 * show as question marks, rows are padded with blanks to the width, and rows past the window
 * height are cut. TearDown drains the capture and the keys so that no test sees another's output.
 */
#include "console/display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_surface.h"
#include "machine/engine.h"
#include "platform/platform.h"
#include "unit_support.h"

namespace {

// Control sequences of the step view.
std::string cup(int row, int column) {
  // Builds the ANSI cursor-position sequence, 1-based; for example, cup(4, 1) gives "\x1b[4;1H".
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}
// Each SGR sequence first resets (0), then sets a bright foreground and a background. Yellow on
// black is used for tape cells, white on red for the head cell, and white on black for headers and
// padding.
const std::string kYellowOnBlack = "\x1b[0;93;40m";  // 0x0E
const std::string kWhiteOnRed = "\x1b[0;97;101m";    // 0xCF
const std::string kWhiteOnBlack = "\x1b[0;97;40m";   // 0x0F

// Padding written after a header or tape row; it blanks the rest of that row, and of the next row
// when the text wraps.
std::string blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// A tape row in colours: the cells left of the head, the head cell, the
// cells right of it, then the colours of the padding.
std::string tapeRow(const std::string& left, const std::string& head,
                    const std::string& right) {
  // The caller appends the padding blanks; for example, tapeRow("", "#", "ab") at width 30 is
  // followed by blanks(27).
  return kYellowOnBlack + left + kWhiteOnRed + head + kYellowOnBlack + right +
         kWhiteOnBlack;
}

class DisplayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Drains whatever the test left uncaptured, so it cannot show up in the next test's expected
    // stream.
    platform::takeCaptured();
    platform::setKeys("");
  }

  // Starts capturing, then builds the machine (its console reads the
  // start attribute).
  void load(bool terminal, int16_t width, int16_t height,
            const std::vector<std::string>& inputs, int32_t work,
            const std::string& rules) {
    platform::startCapture(terminal, width, height);
    platform::setKeys("");
    console.init();
    unit::loadMachine(machine, inputs, work, rules);
  }

  // Runs the machine to its halt, each step's view shown before its rule is
  // applied, as a run's step loop does (without its keys and pauses).
  void showEveryStep() {
    // ASSERT_NE returns from this void helper, so a row with no rule ends the test instead of
    // looping forever.
    while (!halted(machine.run)) {
      int32_t rule = chooseRule(machine.table, machine.run);
      ASSERT_NE(kNoRuleIndex, rule);
      // The view is drawn before applyRule, so it shows the state and tapes as they are when the
      // rule is chosen.
      showStep(*machine.table.groups[machine.run.groupIndex], rule,
               machine.run.tapes, console);
      applyRule(machine.table, machine.run, rule);
    }
  }

  void showFirstStep() {
    // Draws group 0 with rule 0 directly, whatever rule the row would choose, so a test can set
    // heads beforehand.
    showStep(*machine.table.groups[0], 0, machine.run.tapes, console);
  }

  unit::LoadedMachine machine;
  ConsoleSurface console;
};

// --- Plain mode
// ---------------------------------------------------------------

TEST_F(DisplayTest, ListingOfTheCopyTask) {
  // The copy task has input "#ab" and one work tape; the plain console writes no control
  // sequences.
  load(false, 80, 24, {"#ab"}, 1, unit::copyRules());
  printListing(machine.table.groups);
  // Each group prints a heading, one line per rule with a space between the state and its read
  // sets, then a blank line.
  EXPECT_EQ(
      "group Sost Name : q0\n"
      "q0 [#,#] |-> [#] RR q1\n"
      "\n"
      "group Sost Name : q1\n"
      "q1 [a,^] |-> [\\0] RR q1\n"
      "q1 [b,^] |-> [\\0] RR q1\n"
      "q1 [^,^] |-> [#] CC end\n"
      "\n",
      platform::takeCaptured());
}

TEST_F(DisplayTest, PlainTranscriptOfTheCopyTask) {
  load(false, 80, 24, {"#ab"}, 1, unit::copyRules());
  printListing(machine.table.groups);
  // In plain mode clearing the screen writes nothing, so the first step follows the listing
  // directly.
  console.clearScreen();
  showEveryStep();
  // Each step prints a header without a space before '[', then one line per tape; the last tape
  // line has no newline. Tape 0 becomes "#ab^^^^" once its head passes the last cell. Plain mode
  // does not mark the head.
  EXPECT_EQ(
      "group Sost Name : q0\n"
      "q0 [#,#] |-> [#] RR q1\n"
      "\n"
      "group Sost Name : q1\n"
      "q1 [a,^] |-> [\\0] RR q1\n"
      "q1 [b,^] |-> [\\0] RR q1\n"
      "q1 [^,^] |-> [#] CC end\n"
      "\n"
      "q0[#,#] |-> [#] RR q1\n"
      "#ab\n"
      "#^^^^\n"
      "q1[a,^] |-> [\\0] RR q1\n"
      "#ab\n"
      "#^^^^\n"
      "q1[b,^] |-> [\\0] RR q1\n"
      "#ab^^^^\n"
      "#a^^^\n"
      "q1[^,^] |-> [#] CC end\n"
      "#ab^^^^\n"
      "#ab^^",
      platform::takeCaptured());
}

TEST_F(DisplayTest, ListingShapes) {
  struct Case {
    int32_t tapes;  // all input tapes but `work`
    int32_t work;
    const char* rules;
    const char* listing;
  };
  const Case kCases[] = {
      {1, 1, "", ""},
      {3, 0, "q0 ,, -> - RCL q1",
       "group Sost Name : q0\nq0 [,,] |-> [] RCL q1\n\n"},
      {3, 2, "q0 a,,{01} -> \\0,x RCL q1",
       "group Sost Name : q0\nq0 [a,,01] |-> [\\0,x] RCL q1\n\n"},
      {1, 1, "s a -> x R t\ns b -> y L t\ns c -> , C t\n",
       "group Sost Name : s\ns [a] |-> [x] R t\ns [b] |-> [y] L t\n"
       "s [c] |-> [\\0] C t\n\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rules);
    unit::LoadedMachine m;
    platform::startCapture(false, 80, 24);
    // Only the input tapes are given, one "#" each; loadMachine adds c.work work tapes.
    std::vector<std::string> inputs(static_cast<size_t>(c.tapes - c.work), "#");
    unit::loadMachine(m, inputs, c.work, c.rules);
    printListing(m.table.groups);
    EXPECT_EQ(c.listing, platform::takeCaptured());
  }
}

TEST_F(DisplayTest, PlainModeWritesRawBytes) {
  load(false, 80, 24, {"#\x01\xff"}, 0, "q\x1b {#\x01} -> - C e");
  printListing(machine.table.groups);
  showFirstStep();
  // Bytes 0x1b, 0x01 and 0xff come out as written, in the listing and in the step view alike.
  EXPECT_EQ(
      "group Sost Name : q\x1b\nq\x1b [#\x01] |-> [] C e\n\n"
      "q\x1b[#\x01] |-> [] C e\n#\x01\xff",
      platform::takeCaptured());
}

// --- Terminal mode
// ------------------------------------------------------------

TEST_F(DisplayTest, OneStepViewOnATerminal) {
  load(true, 30, 10, {"#ab"}, 1, unit::copyRules());
  showFirstStep();
  const std::string header = "q0[#,#] |-> [#] RR q1";              // 21 columns
  // The 21-column header is padded to 30. Tape 0 starts on row 4 and tape 1 on row 6, each padded
  // to the width: 3 + 27 and 5 + 25.
  EXPECT_EQ(cup(1, 1) + header + blanks(9) +                       //
                cup(4, 1) + tapeRow("", "#", "ab") + blanks(27) +  //
                cup(6, 1) + tapeRow("", "#", "^^^^") + blanks(25),
            platform::takeCaptured());
}

TEST_F(DisplayTest, HeadInsideTheTape) {
  load(true, 16, 10, {"#abcd"}, 0, "s , -> - R e");
  // Setting the head directly puts the head cell at index 2, splitting the row into "#a", "b" and
  // "cd"; the padding is 16 − 5 = 11.
  machine.run.tapes[0]->head = 2;
  showFirstStep();
  EXPECT_EQ(cup(1, 1) + "s[] |-> [] R e" + blanks(2) +  //
                cup(4, 1) + tapeRow("#a", "b", "cd") + blanks(11),
            platform::takeCaptured());
}

TEST_F(DisplayTest, ControlAndHighBytesShowAsQuestionMarks) {
  load(true, 40, 10, {"#\x01\x9b\xff\x7f"}, 0, "q\x1b {#\x01} -> - C e");
  machine.run.tapes[0]->head = 2;
  showFirstStep();
  const std::string header = "q?[#?] |-> [] C e";
  // The header is 17 columns. Bytes 0x01, 0x9b, 0xff and DEL 0x7f each become '?', giving five
  // cells and 35 blanks.
  EXPECT_EQ(cup(1, 1) + header + blanks(40 - 17) +  //
                cup(4, 1) + tapeRow("#?", "?", "??") + blanks(35),
            platform::takeCaptured());
}

TEST_F(DisplayTest, ListingOnATerminalShowsControlBytesAsQuestionMarks) {
  load(true, 80, 24, {"#"}, 0, "q\x1b {\x07\x80} -> - C e");
  printListing(machine.table.groups);
  // On a terminal the listing replaces these bytes too, not only the step view.
  EXPECT_EQ("group Sost Name : q?\nq? [??] |-> [] C e\n\n",
            platform::takeCaptured());
}

TEST_F(DisplayTest, HeaderOfExactlyTheWidthBlanksTheNextRow) {
  load(true, 21, 10, {"#ab"}, 1, unit::copyRules());
  showFirstStep();
  // The header fills row 1 exactly, so 21 blanks clear the whole of row 2 before the tapes start
  // on row 4.
  EXPECT_EQ(cup(1, 1) + "q0[#,#] |-> [#] RR q1" + blanks(21) +     //
                cup(4, 1) + tapeRow("", "#", "ab") + blanks(18) +  //
                cup(6, 1) + tapeRow("", "#", "^^^^") + blanks(16),
            platform::takeCaptured());
}

TEST_F(DisplayTest, TapeLongerThanTheWidthContinuesOnTheNextRow) {
  const std::string cells = "#abcdefghijklmnopqrst";  // 21 cells
  load(true, 16, 10, {cells}, 0, "s , -> - R e");
  showFirstStep();
  // 21 cells at width 16 wrap onto a second row, and the padding 32 − 21 = 11 fills that row to
  // its end.
  EXPECT_EQ(cup(1, 1) + "s[] |-> [] R e" + blanks(2) +  //
                cup(4, 1) + tapeRow("", "#", cells.substr(1)) + blanks(11),
            platform::takeCaptured());
}

TEST_F(DisplayTest, RowsBeyondTheWindowAreNotDrawn) {
  // Height 5: tape 0 on rows 3 and 4 is cut at the end of row 4, tape 1
  // (row 5) is not drawn at all.
  const std::string cells = "#" + std::string(24, 'a');
  load(true, 10, 5, {cells, "#b"}, 0, "s ,, -> - RR e");
  showFirstStep();
  const std::string header = "s[,] |-> [] RR e";  // 16 columns
  // The 16-column header and 4 blanks take two rows of 10. Tape 0 gets only 20 of its 25 cells
  // (head plus 19 'a') before the window ends, and it has no padding or trailing colours.
  EXPECT_EQ(cup(1, 1) + header + blanks(4) +      //
                cup(4, 1) + kYellowOnBlack + kWhiteOnRed + "#" +
                kYellowOnBlack + std::string(19, 'a'),
            platform::takeCaptured());
  platform::write("after");
  // The white-on-black colours cut from the clipped row are sent ahead of the next write.
  EXPECT_EQ(kWhiteOnBlack + "after", platform::takeCaptured());
}

TEST_F(DisplayTest, ColoursDroppedWithAClippedRowAreSentLater) {
  // The last tape row is cut before its padding colours reach the
  // terminal, which therefore still shows yellow on black; the next
  // bright white on black must be sent.
  const std::string cells = "#" + std::string(24, 'a');
  load(true, 10, 5, {cells}, 0, "s , -> - R e");
  showFirstStep();
  platform::takeCaptured();
  // The requested colours are not yet on the terminal, so they go out with the next write.
  console.setColors(0, 1);
  platform::write("x");
  EXPECT_EQ(kWhiteOnBlack + "x", platform::takeCaptured());
}

TEST_F(DisplayTest, LaterViewsStartInTheColoursTheLastRowLeft) {
  load(true, 30, 10, {"#ab"}, 1, unit::copyRules());
  // Keys are queued, but the step loop here reads none, so they do not change the stream.
  platform::setKeys("xy");
  console.clearScreen();
  showEveryStep();
  std::string stream = platform::takeCaptured();
  const std::string second = cup(1, 1) + "q1[a,^] |-> [\\0] RR q1";
  size_t at = stream.find(second);
  ASSERT_NE(std::string::npos, at);
  // The first view ends in bright white on black, and the second header is
  // written in it without a new sequence.
  EXPECT_EQ(kWhiteOnBlack + blanks(25), stream.substr(at - 25 - 10, 35));
  // The stream begins with the erase-display and home sequences from clearScreen, then the first
  // view at row 1.
  EXPECT_EQ(0u, stream.find("\x1b[2J\x1b[H" + cup(1, 1) + "q0[#,#]"));
}

}  // namespace
