// The debugger (--debug) on a terminal: the status line on the window's
// last row, in black on grey, whatever the tapes take and after the window
// changes size; the arrow keys as the terminal sends them; continuing at
// full speed with a live view of real steps, stopped by any key, and the
// exact view where it stops; the terminal given back on leaving.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "program.h"
#include "terminal_test.h"

namespace {

const int kGreyIndex = 7;  // the status line's background: light grey

class DebuggerTest : public ScreenTest {
 protected:
  // Starts the task under the debugger on a window of that size, and
  // takes the key after the listing.
  bool startDebugger(const Task& task, WindowSize size,
                     const std::vector<std::string>& args = {}) {
    writeTask(dir_, task);
    screen_.reset(new PtyScreen(size.rows, size.columns));
    ProgramCommand command = multitapeIn(dir_.path());
    command.argv.push_back("--debug");
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    if (!screen_->start(command)) {
      ADD_FAILURE() << "cannot start the program: " << screen_->error();
      return false;
    }
    if (!screen_->waitForText("group Sost Name")) return false;
    screen_->type("k");
    return screen_->waitUntil(
        [&] { return statusRow().rfind("step ", 0) == 0; });
  }

  int rows() const { return screen_->rows(); }
  int columns() const { return screen_->columns(); }
  std::string statusRow() const { return screen_->row(rows() - 1); }

  // The status line reads the text, cut one column short of the width,
  // in black on grey.
  ::testing::AssertionResult showsStatus(const std::string& text) {
    std::string cut = text.substr(0, static_cast<size_t>(columns() - 1));
    if (statusRow() != padded(cut, columns())) {
      return ::testing::AssertionFailure()
             << "the last row should read \"" << cut << "\"\n"
             << screen_->describe();
    }
    return coloursAre(*screen_, rows() - 1, 0, columns() - 1, kBlackIndex,
                      kGreyIndex);
  }

  // Types the key and waits for the view and the status line.
  ::testing::AssertionResult stepTo(const std::string& key,
                                    const StepView& view,
                                    const std::string& status) {
    screen_->type(key);
    screen_->waitUntil([&] {
      return bool(showsView(*screen_, view, rows() - 1)) &&
             bool(showsStatus(status));
    });
    ::testing::AssertionResult shown = showsView(*screen_, view, rows() - 1);
    return shown ? showsStatus(status) : shown;
  }
};

const char kKeys[] = "[n]ext [b]ack [c]ontinue [r]everse [q]uit [?]";

std::string status(int step, int line) {
  return "step " + std::to_string(step) +
         "  rules.txt:" + std::to_string(line) + "  " + kKeys;
}

class DebuggerWindowTest : public DebuggerTest,
                           public ::testing::WithParamInterface<WindowSize> {};

// Forward and back with the arrow keys, Enter and the letters; the status
// line stays on the last row; x at the halt writes the output file.
TEST_P(DebuggerWindowTest, StatusLineOnTheLastRow) {
  ASSERT_TRUE(startDebugger(copyXY(), GetParam()));
  std::vector<StepView> views = copyXYViews();
  ASSERT_TRUE(showsView(screen(), views[0], rows() - 1));
  ASSERT_TRUE(showsStatus(status(0, 2)));
  ASSERT_TRUE(stepTo("\x1b[C", views[1], status(1, 3)));
  ASSERT_TRUE(stepTo("n", views[2], status(2, 4)));
  ASSERT_TRUE(stepTo("\x1b[D", views[1], status(1, 3)));
  ASSERT_TRUE(stepTo("\r", views[2], status(2, 4)));
  ASSERT_TRUE(stepTo("b", views[1], status(1, 3)));
  StepView halted = {"e", {{"#xy^^^^", 3}, {"#xy#^", 3}}};
  ASSERT_TRUE(stepTo("c", halted,
                     "step 4  halted after 4 steps  [b]ack [r]everse e[x]it "
                     "[q]uit [?]"));
  screen().type("x");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
  EXPECT_EQ("#xy#^\n", dir_.read("out.txt"));
}

INSTANTIATE_TEST_SUITE_P(Windows, DebuggerWindowTest,
                         ::testing::ValuesIn(kWindowSizes), windowName);

// Tapes that take more rows than the window has: the view is cut above
// the status line, which stays.
TEST_F(DebuggerTest, StatusLineStaysBelowManyTapes) {
  Task task;
  task.rules = "q0 " + std::string(15, ',') + " -> " + std::string(10, ',') +
               " " + std::string(16, 'C') + " q0\n";
  task.tapes = {"#a", "#b", "#c", "#d", "#e"};
  task.workTapes = 11;
  ASSERT_TRUE(startDebugger(task, {24, 80}));
  EXPECT_EQ(padded("#e", 80), screen().row(11));
  EXPECT_EQ(padded("#^^^^", 80), screen().row(21));  // tape 9
  EXPECT_TRUE(screen().rowIsBlank(22));
  EXPECT_TRUE(showsStatus(status(0, 1)));
}

// Lines that fill their rows exactly (the failure's explanation, the
// tape, the state's name) take no row more: at a failure the tape sits
// directly above the failure line, and the explanation directly above the
// status line. The explanation as wide as the window, or twice as wide.
TEST_F(DebuggerTest, LinesAsWideAsTheWindowTakeTheirRowsOnly) {
  struct Row {
    std::string state;
    WindowSize size;
  };
  for (const Row& row :
       {Row{"q", {7, 81}}, Row{std::string(80, 'q'), {8, 80}}}) {
    SCOPED_TRACE(row.size.columns);
    const int columns = row.size.columns;
    Task task;
    task.rules = row.state + " # -> - R " + row.state + "\n";
    task.tapes = {"#" + std::string(static_cast<size_t>(columns - 1), 'a')};
    task.workTapes = 0;
    ASSERT_TRUE(startDebugger(task, row.size));
    screen().type("c");
    ASSERT_TRUE(screen().waitUntil([&] {
      return statusRow().rfind("step 1  failed in step 2", 0) == 0;
    })) << screen().describe();
    const std::string explanation =
        "Step 2, in state '" + row.state +
        "': no rule accepts the symbols under the heads: 'a' on tape 0.";
    ASSERT_EQ(0u, explanation.size() % static_cast<size_t>(columns));
    int explanationRows = static_cast<int>(explanation.size()) / columns;
    int failureRow = rows() - 2 - explanationRows;
    ASSERT_EQ(4, failureRow);
    EXPECT_TRUE(showsView(screen(), {row.state, {{task.tapes[0], 1}}}, 4));
    EXPECT_EQ(padded("owibka sostoyaniya", columns), screen().row(failureRow));
    for (int i = 0; i < explanationRows; ++i) {
      EXPECT_EQ(explanation.substr(static_cast<size_t>(i * columns),
                                   static_cast<size_t>(columns)),
                screen().row(failureRow + 1 + i));
    }
    screen().type("q");
    ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  }
}

// A window that changes size: the view is drawn anew, the status line on
// the new last row, its keys named short in the narrower window. (Wine's
// console keeps its size when the terminal under it changes.)
TEST_F(DebuggerTest, ResizeRedrawsPosix) {
  ASSERT_TRUE(startDebugger(copyXY(), {24, 80}));
  std::vector<StepView> views = copyXYViews();
  ASSERT_TRUE(stepTo("n", views[1], status(1, 3)));
  screen().resize(12, 40);
  ASSERT_TRUE(screen().waitUntil([&] {
    return bool(showsStatus("step 1  rules.txt:3  n b c r q ?"));
  })) << screen().describe();
  EXPECT_TRUE(showsView(screen(), views[1], 11));
  screen().resize(30, 100);
  ASSERT_TRUE(screen().waitUntil([&] {
    return bool(showsStatus(status(1, 3)));
  })) << screen().describe();
  EXPECT_TRUE(showsView(screen(), views[1], 29));
  ASSERT_TRUE(stepTo("n", views[2], status(2, 4)));
}

// A machine that runs for ever on two cells: at step s it is in q0 when s
// is even, and cell 1 holds a after steps 2 and 3 of every four.
Task bouncing() {
  Task task;
  task.rules = "q0 # -> # R q1\nq1 ^ -> a L q0\nq1 a -> ^ L q0\n";
  task.workTapes = 1;
  return task;
}

// The configuration of the bouncing machine at a step.
StepView bouncingView(long long step) {
  bool a = step % 4 == 2 || step % 4 == 3;
  std::string header = step % 2 == 0 ? "q0[#] |-> [#] R q1"
                       : a           ? "q1[a] |-> [^] L q0"
                                     : "q1[^] |-> [a] L q0";
  return {header, {{a ? "#a^^^" : "#^^^^", static_cast<int>(step % 2)}}};
}

// The step of the status line, and what follows it.
long long statusStep(const std::string& row, std::string* rest) {
  if (row.rfind("step ", 0) != 0) return -1;
  long long step = 0;
  size_t at = 5;
  for (; at < row.size() &&
         (std::isdigit(static_cast<unsigned char>(row[at])) || row[at] == ',');
       ++at) {
    if (row[at] != ',') step = step * 10 + (row[at] - '0');
  }
  *rest = row.substr(at);
  return step;
}

// c: the view follows the run, each time a real step of it; a key stops
// it, and the view is that of the step where it stopped.
TEST_F(DebuggerTest, FullSpeedViewShowsRealSteps) {
  ASSERT_TRUE(startDebugger(bouncing(), {24, 80}));
  screen().type("c");
  std::vector<long long> seen;
  ASSERT_TRUE(screen().waitUntil([&] {
    std::string rest;
    long long step = statusStep(statusRow(), &rest);
    if (rest.find("continuing: any key stops") == std::string::npos ||
        !showsView(screen(), bouncingView(step), rows() - 1)) {
      return false;
    }
    if (seen.empty() || seen.back() != step) seen.push_back(step);
    return seen.size() >= 3 && seen.back() > 100000;
  })) << screen().describe();
  EXPECT_LT(seen.front(), seen.back());
  screen().type("z");
  std::string rest;
  ASSERT_TRUE(screen().waitUntil([&] {
    return statusStep(statusRow(), &rest) > 0 &&
           rest.find(kKeys) != std::string::npos;
  })) << screen().describe();
  long long stopped = statusStep(statusRow(), &rest);
  EXPECT_GE(stopped, seen.back());
  EXPECT_TRUE(showsView(screen(), bouncingView(stopped), rows() - 1));
  // The key that stopped it did nothing else: another key is read.
  screen().type("q");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(1, screen().exitCode());
  EXPECT_TRUE(screen().showsText("stopped at step " + std::to_string(stopped) +
                                 " in state q" + std::to_string(stopped % 2)))
      << screen().describe();
}

// At full speed to the step limit: the exact configuration there, with
// the failure and where it comes from above the status line.
TEST_F(DebuggerTest, FullSpeedToTheEnd) {
  ASSERT_TRUE(startDebugger(bouncing(), {24, 80}, {"--max-steps", "1000002"}));
  screen().type("c");
  ASSERT_TRUE(screen().waitUntil([&] {
    return statusRow().rfind("step 1,000,002  failed at the step limit", 0) ==
           0;
  })) << screen().describe();
  // The failure line and its explanation (two rows) above the status.
  EXPECT_TRUE(showsView(screen(), {"q0", {{"#a^^^", 0}}}, 20));
  EXPECT_EQ(padded("sliwkom mnogo wagov", 80), screen().row(20));
  EXPECT_EQ(0u, screen().row(21).find("The machine has not halted after "
                                      "1000002 steps"));
  screen().type("b");
  ASSERT_TRUE(screen().waitUntil([&] {
    return bool(
        showsStatus(std::string("step 1,000,001  rules.txt:2  ") + kKeys));
  })) << screen().describe();
  EXPECT_TRUE(showsView(screen(), bouncingView(1000001), rows() - 1));
  screen().type("x");  // not at the end: nothing
  screen().type("c");
  ASSERT_TRUE(screen().waitUntil([&] {
    return statusRow().rfind("step 1,000,002  failed at the step limit", 0) ==
           0;
  })) << screen().describe();
  screen().type("x");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(1, screen().exitCode());
  EXPECT_EQ("", dir_.read("out.txt"));
}

// ? lists the keys just above the status line, under the step view, until
// the next view; g shows the digits typed on the status line, Backspace
// takes one back, Enter goes there.
TEST_F(DebuggerTest, KeysListedAndStepToGoToTyped) {
  ASSERT_TRUE(startDebugger(copyXY(), {24, 80}));
  std::vector<StepView> views = copyXYViews();
  screen().type("?");
  ASSERT_TRUE(screen().waitUntil([&] {
    return screen().row(rows() - 2) ==
           padded("?                these keys", 80);
  })) << screen().describe();
  EXPECT_EQ(padded("n, Enter, Right  one step forward", 80),
            screen().row(rows() - 12));
  EXPECT_TRUE(showsView(screen(), views[0], rows() - 12));
  EXPECT_TRUE(showsStatus(status(0, 2)));
  screen().type("g1");
  ASSERT_TRUE(screen().waitUntil([&] {
    return bool(showsStatus("step 0  rules.txt:2  go to step: 1"));
  })) << screen().describe();
  EXPECT_TRUE(showsView(screen(), views[0], rows() - 1));
  screen().type("0\x7f");
  ASSERT_TRUE(screen().waitUntil([&] {
    return bool(showsStatus("step 0  rules.txt:2  go to step: 1"));
  })) << screen().describe();
  ASSERT_TRUE(stepTo("3", views[0], "step 0  rules.txt:2  go to step: 13"));
  ASSERT_TRUE(stepTo("\x7f\r", views[1], status(1, 3)));
}

// Leaving gives the terminal back: the keyboard mode and default colours.
TEST_F(DebuggerTest, QuitRestoresTheTerminalPosix) {
  ASSERT_TRUE(startDebugger(copyXY(), {24, 80}));
  screen().type("nq");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(1, screen().exitCode());
  EXPECT_TRUE(screen().penIsDefault());
  termios now = screen().modeNow();
  EXPECT_EQ(screen().modeBefore().c_lflag, now.c_lflag);
  EXPECT_TRUE(screen().showsText("stopped at step 1 in state b"))
      << screen().describe();
}

}  // namespace
