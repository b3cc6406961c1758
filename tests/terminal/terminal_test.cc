/*
 * Holds the shared test machinery: ScreenTest writes a task or copies a fixture into its TaskDir,
 * then starts the program on a PtyScreen of the chosen size. stepTo types a key and waits until
 * showsView matches a StepView. showsView checks the header on row 0, the tapes on odd rows from 3
 * on, and blanks everywhere else; showsTape checks each tape row's text and then its colours run
 * by run. copyXY, its listing and its views make up a small four-step task used across the tests.
 */
#include "terminal_test.h"

#include "program.h"

// Entries are {rows, columns}, so these are 80 and 20 columns wide.
const WindowSize kWindowSizes[2] = {{24, 80}, {24, 20}};

// {24, 80} gives "80x24", which becomes the suffix of each parameterised test name.
std::string windowName(const ::testing::TestParamInfo<WindowSize>& info) {
  return std::to_string(info.param.columns) + "x" +
         std::to_string(info.param.rows);
}

void PrintTo(const WindowSize& size, std::ostream* out) {
  *out << size.columns << "x" << size.rows;
}

bool ScreenTest::start(const Task& task, WindowSize size) {
  writeTask(dir_, task);
  return startHere(size);
}

bool ScreenTest::startFixture(const std::string& fixture, WindowSize size) {
  dir_.copyFixture(fixture);
  return startHere(size);
}

bool ScreenTest::startHere(WindowSize size) {
  // Recorded before starting, so width() and height() match the screen even when the start fails.
  size_ = size;
  screen_.reset(new PtyScreen(size.rows, size.columns));
  if (screen_->start(multitapeIn(dir_.path()))) return true;
  ADD_FAILURE() << "cannot start the program: " << screen_->error();
  return false;
}

::testing::AssertionResult ScreenTest::stepTo(const std::string& key,
                                              const StepView& view) {
  screen_->type(key);
  screen_->waitUntil([&] { return bool(showsView(*screen_, view)); });
  // This is evaluated again after the wait, so a wait that ends without a match returns the
  // failure with the screen dump.
  return showsView(*screen_, view);
}

std::string padded(const std::string& text, int width) {
  std::string row = text;
  // Text longer than the width is left unchanged, so a row compared against it can never match.
  if (static_cast<int>(row.size()) < width) row.append(width - row.size(), ' ');
  return row;
}

::testing::AssertionResult coloursAre(const PtyScreen& screen, int row,
                                      int from, int to, int foreground,
                                      int background) {
  // The range is half-open, so from >= to checks nothing and succeeds; showsTape relies on this
  // when the head is at 0.
  for (int c = from; c < to; ++c) {
    ScreenCell cell = screen.cell(row, c);
    if (cell.foreground != foreground || cell.background != background) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << c << " ('" << cell.text
             << "') has colours " << cell.foreground << " on "
             << cell.background << ", expected " << foreground << " on "
             << background << "\n"
             << screen.describe();
    }
  }
  return ::testing::AssertionSuccess();
}

namespace {

::testing::AssertionResult rowIs(const PtyScreen& screen, int row,
                                 const std::string& text) {
  // The whole row is compared, trailing blanks included, so stray characters after the text fail.
  if (screen.row(row) == padded(text, screen.columns())) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "row " << row << " should read \"" << text << "\"\n"
         << screen.describe();
}

::testing::AssertionResult showsTape(const PtyScreen& screen, int row,
                                     const TapeRow& tape) {
  int length = static_cast<int>(tape.cells.size());
  ::testing::AssertionResult result = rowIs(screen, row, tape.cells);
  // For {"#xy", 1} at 80 columns: column 0 is yellow on black, column 1 bright white on bright
  // red, column 2 yellow on black, and columns 3-79 bright white on black. Each check runs only if
  // the ones before it passed.
  if (result) {
    result = coloursAre(screen, row, 0, tape.head, kYellowIndex, kBlackIndex);
  }
  if (result) {
    result = coloursAre(screen, row, tape.head, tape.head + 1,
                        kBrightWhiteIndex, kBrightRedIndex);
  }
  if (result) {
    result = coloursAre(screen, row, tape.head + 1, length, kYellowIndex,
                        kBlackIndex);
  }
  if (result) {
    result = coloursAre(screen, row, length, screen.columns(),
                        kBrightWhiteIndex, kBlackIndex);
  }
  return result;
}

}  // namespace

::testing::AssertionResult showsView(const PtyScreen& screen,
                                     const StepView& view) {
  return showsView(screen, view, screen.rows());
}

::testing::AssertionResult showsView(const PtyScreen& screen,
                                     const StepView& view, int rows) {
  ::testing::AssertionResult result = rowIs(screen, 0, view.header);
  int tapes = static_cast<int>(view.tapes.size());
  // The loop stops at the first row that fails, so the message names only that row.
  for (int r = 1; result && r < rows; ++r) {
    int i = (r - 3) / 2;
    // Row 3 maps to tape 0 and row 5 to tape 1; rows 1 and 2, even rows, and odd rows beyond the
    // last tape must be blank.
    if (r >= 3 && r % 2 == 1 && i < tapes) {
      result = showsTape(screen, r, view.tapes[i]);
    } else {
      result = rowIs(screen, r, "");
    }
  }
  return result;
}

Task copyXY() {
  Task task;
  task.rules =
      "\\ copy the input tape onto the work tape\n"
      "a #, -> # RR b\n"
      "b x, -> x RR b\n"
      "b y, -> y RR b\n"
      "b ^, -> # CC e\n";
  task.tapes = {"#xy"};
  task.workTapes = 1;
  task.delayMs = 0;
  return task;
}

std::vector<std::string> copyXYListing() {
  return {"group Sost Name : a",
          "a [#,] |-> [#] RR b",
          "",
          "group Sost Name : b",
          "b [x,] |-> [x] RR b",
          "b [y,] |-> [y] RR b",
          "b [^,] |-> [#] CC e",
          ""};
}

std::vector<StepView> copyXYViews() {
  // Each view lists the input tape first and then the work tape; cells are matched exactly, and
  // showsTape checks the rest of each row.
  return {{"a[#,] |-> [#] RR b", {{"#xy", 0}, {"#^^^^", 0}}},
          {"b[x,] |-> [x] RR b", {{"#xy", 1}, {"#^^^^", 1}}},
          {"b[y,] |-> [y] RR b", {{"#xy^^^^", 2}, {"#x^^^", 2}}},
          {"b[^,] |-> [#] CC e", {{"#xy^^^^", 3}, {"#xy^^", 3}}}};
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  // Searching again from at + 1 counts overlaps: countOf("aaa", "aa") is 2. An empty part matches
  // at every position, including the end.
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}
