// Step views sent as the cells that changed must leave the screen exactly
// as views sent whole do. Each task runs twice on a terminal of the same
// size: once as usual, once with MULTITAPE_FULL_REDRAW set (every view
// sent whole). Both transcripts are replayed view by view (every view
// begins with the cursor placed at the top left corner) into two screens,
// which must agree cell for cell, character and colours, and in the
// cursor's place, after every view and at the end: as the program runs,
// and whatever happens between two steps (the window resized, a stop and
// a continue) or before it starts (the terminal's output translation
// switched off).
#include <signal.h>
#include <stdlib.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "program.h"
#include "terminal_test.h"
#include "vterm_screen.h"

namespace {

const char kHome[] = "\x1b[1;1H";

// The window sizes: 80 columns, 20 columns and a height that cuts the
// views of tasks with several tapes.
const WindowSize kSizes[] = {{24, 80}, {8, 20}, {8, 80}};

// Rules for one tape and no work tape that pass through the given states.
std::string chainOfStates(const std::vector<std::string>& names) {
  std::string rules;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    rules += names[i] + " # -> - C " + names[i + 1] + "\n";
  }
  return rules;
}

// Headers that run on into row 1, into the tape's row 3 (the tape is then
// drawn over them), shrink again and fill the width exactly. A header is
// its state's name, "[#] |-> [] C " and the next name.
Task wrappedHeaders(const WindowSize& size) {
  const size_t w = static_cast<size_t>(size.columns);
  Task task;
  task.rules = chainOfStates({"a" + std::string(w + 6, '1'), "bb",
                              "c" + std::string(3 * w + 5, '3'), "dd",
                              "e" + std::string(w - 15, '5'), "f", "gg", "h"});
  task.tapes = {"#"};
  task.workTapes = 0;
  return task;
}

// Tapes two and a half times the width: the heads walk right across the
// rows the tapes run on into and back.
Task longTapes(const WindowSize& size) {
  std::string word = "#";
  for (int i = 0; i < size.columns * 5 / 2; ++i) word += "ab"[i % 3 == 0];
  Task task;
  task.rules =
      "r #,# -> # RR r\n"
      "r {ab},^ -> \\0 RR r\n"
      "r ^,^ -> # LL l\n"
      "l {ab}, -> z LL l\n"
      "l #, -> # CC e\n";
  task.tapes = {word};
  task.workTapes = 1;
  return task;
}

// More tapes than the window has rows for. The heads of the first tape
// (longer than the width) and of the tape on the window's last row walk
// right, across the window's last cell; that row holds `cells` cells.
Task cutRows(const WindowSize& size, int cells) {
  const int lastRowTape = (size.rows - 1 - 3) / 2;
  const int tapes = lastRowTape + 3;
  std::string commas(static_cast<size_t>(tapes - 1), ',');
  std::string moves(static_cast<size_t>(tapes), 'C');
  moves[0] = 'R';
  moves[static_cast<size_t>(lastRowTape)] = 'R';
  Task task;
  task.rules = "q0 ^" + commas + " -> - " +
               std::string(static_cast<size_t>(tapes), 'C') + " end\n" + "q0 " +
               commas + " -> - " + moves + " q0\n";
  task.tapes.assign(static_cast<size_t>(tapes), "#");
  task.tapes[0] = "#" + std::string(static_cast<size_t>(size.columns + 2), 'f');
  task.tapes[static_cast<size_t>(lastRowTape)] =
      "#" + std::string(static_cast<size_t>(cells - 1), 'g');
  task.tapes.back() = "#hhhhh";
  task.workTapes = 0;
  return task;
}

Task cutRowEndsInTheCorner(const WindowSize& size) {
  return cutRows(size, size.columns);
}

Task cutRowLongerThanTheWidth(const WindowSize& size) {
  return cutRows(size, size.columns + 4);
}

// Control and high bytes in state names, on the input tape and written
// onto the work tape: each shows as '?'.
Task questionMarks(const WindowSize&) {
  Task task;
  task.rules =
      "q\x1b #,# -> # RR s\x07\n"
      "s\x07 {\x01\x1b\x7f\x9b\xff},^ -> \\0 RR s\x07\n"
      "s\x07 {ab},^ -> \x1b RR s\x07\n"
      "s\x07 c,^ -> \x9b RR s\x07\n"
      "s\x07 ^,^ -> # CC e\x01\n";
  task.tapes = {
      "#\x01\x1b\x7f\x9b\xff"
      "abca\xff"};
  task.workTapes = 1;
  return task;
}

// The copy example with the terminal as its output file: the file's text
// follows the last view.
Task outputFileIsTheTerminal(const WindowSize&) {
  Task task;
  task.rules =
      "q0 #,# -> # RR q1\n"
      "q1 a,^ -> \\0 RR q1\n"
      "q1 b,^ -> \\0 RR q1\n"
      "q1 ^,^ -> # CC end\n";
  task.tapes = {"#ab"};
  task.outputFile = "\\dev\\tty";
  return task;
}

struct ScreenCase {
  const char* name;
  const char* example;                   // a directory in examples/, or
  Task (*make)(const WindowSize& size);  // a task for the window
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

const ScreenCase kCases[] = {
    {"addition", "addition", nullptr},
    {"copy", "copy", nullptr},
    {"increment", "increment", nullptr},
    {"multiplication", "multiplication", nullptr},
    {"palindrome", "palindrome", nullptr},
    {"sort", "sort", nullptr},
    {"WrappedHeaders", nullptr, wrappedHeaders},
    {"LongTapes", nullptr, longTapes},
    {"CutRowEndsInTheCorner", nullptr, cutRowEndsInTheCorner},
    {"CutRowLongerThanTheWidth", nullptr, cutRowLongerThanTheWidth},
    {"QuestionMarks", nullptr, questionMarks},
    {"OutputFileIsTheTerminal", nullptr, outputFileIsTheTerminal},
};

// An example's files, its delay set to 0.
void copyExample(const TaskDir& dir, const std::string& name) {
  const std::string from = std::string(MULTITAPE_EXAMPLES) + "/" + name + "/";
  for (const char* file : {"rules.txt", "tapes.txt", "work/option.txt"}) {
    std::ifstream in(from + file, std::ios::binary);
    dir.write(file, std::string(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()));
  }
  std::ifstream in(from + "task.txt");
  std::string line;
  std::getline(in, line);
  dir.write("task.txt", line.substr(0, line.find_last_of(' ')) + " 0\n");
}

// What happens to the terminal while the program runs: nothing, or after
// the third view (the start key and two steps) a resize or a stop and a
// continue, or before it starts a change of its output modes (stty).
struct Upset {
  const char* name;
  WindowSize (*resizedTo)(const WindowSize& size);  // or nullptr
  bool stops;
  const char* stty;  // or nullptr
};

void PrintTo(const Upset& upset, std::ostream* out) {
  *out << upset.name;
}

const size_t kViewsBeforeUpset = 3;

const Upset kNothing = {"Nothing", nullptr, false, nullptr};
const Upset kUpsets[] = {
    {"Wider",
     [](const WindowSize& s) {
       return WindowSize{s.rows, s.columns + 30};
     },
     false, nullptr},
    {"Narrower",
     [](const WindowSize& s) {
       return WindowSize{s.rows, s.columns / 2};
     },
     false, nullptr},
    {"Taller",
     [](const WindowSize& s) {
       return WindowSize{s.rows + 8, s.columns};
     },
     false, nullptr},
    {"Shorter",
     [](const WindowSize& s) {
       return WindowSize{s.rows / 2, s.columns};
     },
     false, nullptr},
    {"StopAndContinue", nullptr, true, nullptr},
    {"NoCarriageReturnAfterLineFeed", nullptr, false, "-onlcr"},
    {"NoOutputProcessing", nullptr, false, "-opost"},
    {"Raw", nullptr, false, "raw"},
};

// Everything the program writes on a terminal of the size: without an
// upset the start key, the first step, then running to the prompt, which
// a space ends; with one, the start key and two steps, the upset, two more
// steps, then the same.
::testing::AssertionResult run(const TaskDir& dir, const WindowSize& size,
                               const Upset& upset, bool fullRedraw,
                               std::string* transcript) {
  PtyScreen screen(size.rows, size.columns);
  ProgramCommand command = multitapeIn(dir.path());
  if (fullRedraw) command.environment.push_back("MULTITAPE_FULL_REDRAW=1");
  if (upset.stty != nullptr) {
    command.argv = {"/bin/sh", "-c",
                    std::string("stty ") + upset.stty + " && exec \"$0\"",
                    command.argv.back()};
  }
  command.asJob = upset.stops;
  if (!screen.start(command)) {
    return ::testing::AssertionFailure() << "cannot start: " << screen.error();
  }
  // Keys typed before the keyboard mode is set would be echoed.
  auto keyboardModeSet = [&] {
    return !screen.stopped() &&
           (screen.modeNow().c_lflag & (ICANON | ECHO)) == 0;
  };
  if (!screen.waitUntil(keyboardModeSet)) {
    return ::testing::AssertionFailure() << "no keyboard mode\n"
                                         << screen.describe();
  }
  if (upset.resizedTo == nullptr && !upset.stops) {
    screen.type("k  ");
  } else {
    // The upset comes once the program has read the keys (each key one
    // read call) and waits for the next.
    if (!screen.waitUntil([&] { return screen.waitingForKey(); })) {
      return ::testing::AssertionFailure() << "no start key read\n"
                                           << screen.describe();
    }
    long long reads = screen.readCalls();
    screen.type(std::string(kViewsBeforeUpset, 'k'));
    if (!screen.waitUntil([&] {
          return screen.readCalls() >=
                     reads + static_cast<long long>(kViewsBeforeUpset) &&
                 screen.waitingForKey();
        })) {
      return ::testing::AssertionFailure() << "keys not taken\n"
                                           << screen.describe();
    }
    if (upset.resizedTo != nullptr) {
      WindowSize to = upset.resizedTo(size);
      screen.resize(to.rows, to.columns);
    } else {
      screen.type("\x1a");
      if (!screen.waitUntil([&] { return screen.stopped(); })) {
        return ::testing::AssertionFailure() << "no stop\n"
                                             << screen.describe();
      }
      screen.signal(SIGCONT);
      if (!screen.waitUntil(keyboardModeSet)) {
        return ::testing::AssertionFailure() << "no continue\n"
                                             << screen.describe();
      }
    }
    screen.type("kk  ");
  }
  if (!screen.waitForExit()) {
    return ::testing::AssertionFailure() << "no end\n" << screen.describe();
  }
  *transcript = screen.transcript();
  return ::testing::AssertionSuccess();
}

// The transcript cut before every placement at the top left corner: what
// comes before the first view, then one piece per view (the last with
// what follows it).
std::vector<std::string> views(const std::string& transcript) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at = transcript.find(kHome); at != std::string::npos;
       at = transcript.find(kHome, at + 1)) {
    pieces.push_back(transcript.substr(from, at - from));
    from = at;
  }
  pieces.push_back(transcript.substr(from));
  return pieces;
}

std::string escaped(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02x", c);
      text += hex;
    }
  }
  return text;
}

// Runs the task both ways and compares the screens after every view.
void compareViews(const ScreenCase& c, const WindowSize& size,
                  const Upset& upset) {
  TaskDir dir;
  if (c.example != nullptr) {
    copyExample(dir, c.example);
  } else {
    writeTask(dir, c.make(size));
  }
  std::string whole, changes;
  ASSERT_TRUE(run(dir, size, upset, true, &whole));
  ASSERT_TRUE(run(dir, size, upset, false, &changes));

  std::vector<std::string> wholeViews = views(whole);
  std::vector<std::string> changedViews = views(changes);
  ASSERT_EQ(wholeViews.size(), changedViews.size());
  ASSERT_GT(wholeViews.size(), kViewsBeforeUpset);
  VtermScreen expected(size.rows, size.columns);
  VtermScreen shown(size.rows, size.columns);
  for (size_t i = 0; i < wholeViews.size(); ++i) {
    expected.feed(wholeViews[i]);
    shown.feed(changedViews[i]);
    std::string difference = firstDifference(shown, expected);
    ASSERT_EQ("", difference) << "after view " << i << " of "
                              << wholeViews.size() - 1 << ", sent as\n"
                              << escaped(changedViews[i]);
    ASSERT_EQ(expected.cursorRow(), shown.cursorRow()) << "after view " << i;
    ASSERT_EQ(expected.cursorColumn(), shown.cursorColumn())
        << "after view " << i;
    if (i == kViewsBeforeUpset && upset.resizedTo != nullptr) {
      WindowSize to = upset.resizedTo(size);
      expected.resize(to.rows, to.columns);
      shown.resize(to.rows, to.columns);
      ASSERT_EQ("", firstDifference(shown, expected)) << "after the resize";
    }
  }
  EXPECT_EQ(expected.scrolledLines(), shown.scrolledLines());
  EXPECT_LT(changes.size(), whole.size());
}

std::string sizeName(const WindowSize& size) {
  return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

class ScreenChangesPosixTest
    : public ::testing::TestWithParam<std::tuple<ScreenCase, WindowSize>> {};

TEST_P(ScreenChangesPosixTest, SameScreenAfterEveryViewAsViewsSentWhole) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  compareViews(std::get<0>(GetParam()), std::get<1>(GetParam()), kNothing);
}

INSTANTIATE_TEST_SUITE_P(Tasks, ScreenChangesPosixTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kSizes)),
                         [](const ::testing::TestParamInfo<
                             std::tuple<ScreenCase, WindowSize>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  "_" + sizeName(std::get<1>(info.param));
                         });

class UpsetScreenChangesPosixTest
    : public ::testing::TestWithParam<
          std::tuple<ScreenCase, WindowSize, Upset>> {};

TEST_P(UpsetScreenChangesPosixTest, SameScreenAfterEveryViewAsViewsSentWhole) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  compareViews(std::get<0>(GetParam()), std::get<1>(GetParam()),
               std::get<2>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Tasks, UpsetScreenChangesPosixTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kSizes),
                                            ::testing::ValuesIn(kUpsets)),
                         [](const ::testing::TestParamInfo<
                             std::tuple<ScreenCase, WindowSize, Upset>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  "_" + sizeName(std::get<1>(info.param)) +
                                  "_" + std::get<2>(info.param).name;
                         });

// A signal that ends the program while it runs: text written after it
// starts where views sent whole leave the cursor, after the last tape's
// row. The program runs as a shell's background job (keys from
// /dev/null: it runs on for ever), and the shell writes the text.
class InterruptedRunPosixTest : public ::testing::TestWithParam<bool> {};

TEST_P(InterruptedRunPosixTest, TextAfterwardsFollowsTheLastTapesRow) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  const bool fullRedraw = GetParam();
  TaskDir dir;
  dir.copyFixture("endless");
  ProgramCommand command = multitapeIn(dir.path());
  command.argv = {"/bin/sh", "-c",
                  "\"$0\" </dev/null & echo $! >pid.txt; wait; printf AFTER",
                  command.argv.back()};
  if (fullRedraw) command.environment.push_back("MULTITAPE_FULL_REDRAW=1");
  PtyScreen screen(24, 80);
  ASSERT_TRUE(screen.start(command)) << screen.error();
  ASSERT_TRUE(screen.waitUntil([&] {
    return countOf(screen.transcript(), kHome) > 20 &&
           atoi(dir.read("pid.txt").c_str()) > 0;
  })) << screen.describe();
  ASSERT_EQ(0, kill(atoi(dir.read("pid.txt").c_str()), SIGTERM));
  ASSERT_TRUE(screen.waitForText("AFTER")) << screen.describe();
  EXPECT_EQ(padded("AFTER", 80), screen.row(4)) << screen.describe();
  ASSERT_TRUE(screen.waitForExit()) << screen.describe();
}

INSTANTIATE_TEST_SUITE_P(Views, InterruptedRunPosixTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "SentWhole"
                                                         : "SentAsChanges");
                         });

}  // namespace
