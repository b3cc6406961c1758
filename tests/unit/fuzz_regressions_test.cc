// Inputs from the fuzz targets, kept so the ordinary builds (and the
// sanitizer build) run them too: runs at the edges the fuzzers reached, and
// the step limit the fuzz targets rely on to stop machines that never halt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run/screen_run.h"
#include "platform/platform.h"
#include "run_support.h"
#include "unit_support.h"

namespace {

using unit::str;

const std::string kCommas = "nt vtrno koli4estvo ','";
const std::string kNone = "(no failure)";

// A string literal with the NUL bytes inside it (all but the final one).
template <size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

struct RunCase {
  const char* name;
  std::vector<std::string> inputs;
  int32_t workTapes;
  std::string rules;
  std::string failure;   // kNone when the run halts
  std::string workTape;  // the first work tape after the run
  int32_t steps;         // step views drawn
};

// Loads and runs the machine with keys from memory (every step waits for
// one; a space switches to continuous running, delay 0). Returns the
// failure and the plain transcript.
std::string runCase(ScreenRun& screen, const RunCase& c, std::string* shown) {
  std::string failure = unit::failureOf([&] {
    unit::loadMachine(screen, c.inputs, c.workTapes, c.rules);
    unit::runOnScreen(screen);
  });
  *shown = platform::takeCaptured();
  return failure;
}

int32_t stepViews(const std::string& shown, const std::string& header) {
  int32_t n = 0;
  for (size_t at = shown.find(header); at != std::string::npos;
       at = shown.find(header, at + 1)) {
    ++n;
  }
  return n;
}

class FuzzRegressionsTest : public ::testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override {
    platform::startCapture(false, 80, 24);
    platform::setKeys("x ");
  }
  void TearDown() override {
    platform::takeCaptured();
    platform::setKeys("");
  }
};

TEST_P(FuzzRegressionsTest, EndsAsExpected) {
  const RunCase& c = GetParam();
  ScreenRun screen;
  std::string shown;
  EXPECT_EQ(c.failure, runCase(screen, c, &shown));
  if (c.workTapes > 0) {
    int32_t first =
        screen.task.table.tapeCount - screen.task.table.workTapeCount;
    EXPECT_EQ(c.workTape, str(screen.task.run.tapes[first]->cells));
  }
  EXPECT_EQ(c.steps, stepViews(shown, "] |-> ["));
}

const RunCase kRunCases[] = {
    // No tapes at all; the last rule stops after its writes word, so its
    // moves and its next state are empty: one step, then the empty next
    // state halts the machine.
    {"NoTapesRuleCutAtTheEnd", {}, 0, "q0 a b c", kNone, "", 1},
    // A NUL byte ends a read-set element like the end of the word does: the
    // comma the first element needs is missing.
    {"NulInReadSets",
     {"#"},
     1,
     bytes("q0 \0,# -> x RR q1"),
     kCommas,
     "#^^^^",
     0},
    // Names differ by a NUL byte: "q\0" has rules, "q" has none and halts.
    {"StateNamesDifferByANul",
     {"#a"},
     1,
     bytes("q0 #,# -> \\0 RR q\0\nq\0 a,^ -> \\0 RR q\n"),
     kNone,
     "#a^^^",
     2},
    // A read set of one NUL byte inside braces accepts only that byte.
    {"NulInBraces",
     {bytes("#\0")},
     1,
     bytes("q0 #,# -> y RR q1\nq1 {\0},^ -> z CC end\n"),
     kNone,
     "yz^^^",
     2},
};

INSTANTIATE_TEST_SUITE_P(Runs, FuzzRegressionsTest,
                         ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                           return std::string(info.param.name);
                         });

// The fuzz targets stop machines that never halt with the step limit: the
// run returns after exactly that many steps, with the tapes as they are.
TEST(StepLimitTest, StopsAMachineThatNeverHalts) {
  platform::startCapture(false, 80, 24);
  platform::setKeys("");
  ScreenRun screen;
  screen.stepLimit = 7;
  unit::loadMachine(screen, {}, 1,
                    "a {} -> x R b\n"
                    "b {} -> y L a\n");
  unit::runOnScreen(screen);
  std::string shown = platform::takeCaptured();
  EXPECT_EQ(7, stepViews(shown, "] |-> ["));
  EXPECT_EQ("xy^^^", str(screen.task.run.tapes[0]->cells));
  EXPECT_EQ(1, screen.task.run.tapes[0]->head);  // after a, b, a, b, a, b, a
}

// A terminal of one cell: every step view is clipped to nothing but the run
// goes on and ends as in any window.
TEST(TinyTerminalTest, RunsTheCopyTaskInOneCell) {
  platform::startCapture(true, 1, 1);
  platform::setKeys(" ");
  ScreenRun screen;
  unit::loadMachine(screen, {"#ab"}, 1, unit::copyRules());
  unit::runOnScreen(screen);
  platform::takeCaptured();
  platform::startCapture(false, 80, 24);
  EXPECT_EQ("#ab#^", str(screen.task.run.tapes[1]->cells));
}

}  // namespace
