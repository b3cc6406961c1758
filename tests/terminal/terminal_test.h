// Common ground of the terminal tests: a window size, a task directory, the
// program running on a PtyScreen of that size, and checks of what the
// screen shows.
//
// Tests whose names contain "Posix" check what only the POSIX terminal
// backend promises (the keyboard mode, signals, the program's own system
// calls, clipping at the window's last row); the others hold for every
// build of the program, so they can run against another executable (see
// program.h) with --gtest_filter=-*Posix*.
#ifndef MULTITAPE_TESTS_TERMINAL_TERMINAL_TEST_H_
#define MULTITAPE_TESTS_TERMINAL_TERMINAL_TEST_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pty_screen.h"
#include "task_dir.h"

struct WindowSize {
  int rows;
  int columns;
};

// 80x24 and a narrow 20x24.
extern const WindowSize kWindowSizes[2];
std::string windowName(const ::testing::TestParamInfo<WindowSize>& info);
void PrintTo(const WindowSize& size, std::ostream* out);

// How often part occurs in text (overlapping occurrences counted).
int countOf(const std::string& text, const std::string& part);

// Terminal colour indices of the console colours the step view uses.
enum : int {
  kBlackIndex = 0,
  kBrightRedIndex = 9,
  kYellowIndex = 11,
  kBrightWhiteIndex = 15,
};

// One step view as the user should see it: the header row and each tape's
// cells with the head's position. Headers and tapes are shorter than the
// window is wide.
struct TapeRow {
  std::string cells;
  int head;
};
struct StepView {
  std::string header;
  std::vector<TapeRow> tapes;
};

// A program on a screen of a given size (80x24 unless said otherwise).
class ScreenTest : public ::testing::Test {
 protected:
  // Writes the task (or copies the fixture) and starts the program on a
  // terminal of that size. False, with a failure added, when the program
  // cannot be started.
  bool start(const Task& task, WindowSize size = {24, 80});
  bool startFixture(const std::string& fixture, WindowSize size = {24, 80});

  // Types the key and waits until the view shows.
  ::testing::AssertionResult stepTo(const std::string& key,
                                    const StepView& view);

  PtyScreen& screen() { return *screen_; }
  int width() const { return size_.columns; }
  int height() const { return size_.rows; }

  TaskDir dir_;
  std::unique_ptr<PtyScreen> screen_;

 private:
  bool startHere(WindowSize size);

  WindowSize size_ = {24, 80};
};

// The same, run at each of kWindowSizes.
class TerminalTest : public ScreenTest,
                     public ::testing::WithParamInterface<WindowSize> {
 protected:
  bool start(const Task& task) { return ScreenTest::start(task, GetParam()); }
  bool startFixture(const std::string& fixture) {
    return ScreenTest::startFixture(fixture, GetParam());
  }
  int width() const { return GetParam().columns; }
  int height() const { return GetParam().rows; }
};

// The text followed by blanks up to the width.
std::string padded(const std::string& text, int width);

// The cells [from, to) of the row have these colours.
::testing::AssertionResult coloursAre(const PtyScreen& screen, int row,
                                      int from, int to, int foreground,
                                      int background);

// The screen shows exactly the view: the header on row 0, tape i on row
// 3 + 2i with its colours, every other row blank.
::testing::AssertionResult showsView(const PtyScreen& screen,
                                     const StepView& view);
// The same for the rows above `rows` only (the debugger's status line
// stands below them).
::testing::AssertionResult showsView(const PtyScreen& screen,
                                     const StepView& view, int rows);

// A task that copies "xy" from its input tape onto its work tape in four
// steps, with short state names so that every line fits 20 columns.
Task copyXY();
// Its listing, line by line, and its four step views.
std::vector<std::string> copyXYListing();
std::vector<StepView> copyXYViews();

#endif  // MULTITAPE_TESTS_TERMINAL_TERMINAL_TEST_H_
