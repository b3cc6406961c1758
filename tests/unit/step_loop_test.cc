// The step loop of a run: each step the engine's, shown on the screen
// between choosing the rule and applying it, then a key or the pause.
#include "app/run/step_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/run/screen_run.h"
#include "fixtures.h"
#include "machine/state_table.h"
#include "platform/platform.h"
#include "run_support.h"
#include "unit_support.h"

namespace {

using unit::failureOf;
using unit::str;

// The failure messages the runs below are expected to raise, compared byte for byte.
const std::string kNoTransition = "owibka sostoyaniya";
const std::string kLeftEnd = "nelzia uxodit' daleko na levo =) ";
const std::string kBadMove = "takogo perexoda ne suwestvuet";

// Output captured in plain mode; keys as each test gives them.
class StepLoopTest : public unit::CapturedTest {
 protected:
  // Input tapes come first among the run's tapes, so with one input tape, tape(0) is the input and
  // tape(1) the work tape.
  std::string tape(int32_t i) const {
    return str(screen.task.run.tapes[i]->cells);
  }

  ScreenRun screen;
};

// --- The step loop on the screen --------------------------------------------

TEST_F(StepLoopTest, CopyMachineRunsToItsHalt) {
  unit::loadMachine(screen, {"#ab"}, 1, unit::copyRules());
  unit::runOnScreen(screen);
  // Each step prints its rule and then every tape as it stands before the rule is applied: at step
  // 3 the work tape still shows #a^^^, while the input tape has already grown to seven cells.
  EXPECT_EQ(
      "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^\n"
      "q1[a,^] |-> [\\0] RR q1\n#ab\n#^^^^\n"
      "q1[b,^] |-> [\\0] RR q1\n#ab^^^^\n#a^^^\n"
      "q1[^,^] |-> [#] CC end\n#ab^^^^\n#ab^^",
      platform::takeCaptured());
  EXPECT_EQ("#ab^^^^", tape(0));
  EXPECT_EQ("#ab#^", tape(1));
  ASSERT_NE(nullptr, screen.task.run.stateName);
  EXPECT_EQ("end", str(*screen.task.run.stateName));
  // The run keeps a pointer into the rule table, to the next-state name of q1's third rule, rather
  // than its own copy of the name.
  EXPECT_EQ(&screen.task.table.groups[1]->transitions[2]->nextStateName,
            screen.task.run.stateName);
  EXPECT_FALSE(screen.stepMode);
}

TEST_F(StepLoopTest, StepModeReadsOneKeyPerStep) {
  unit::loadMachine(screen, {"#ab"}, 1, unit::copyRules());
  platform::setKeys("abcdz");
  unit::runOnScreen(screen);
  EXPECT_TRUE(screen.stepMode);
  EXPECT_EQ('z', platform::readKey());  // four steps took a, b, c, d
}

TEST_F(StepLoopTest, SpaceSwitchesToContinuousRunning) {
  unit::loadMachine(screen, {"#ab"}, 1, unit::copyRules());
  // The key a answers step 1, and the space answers step 2 and leaves step mode, so the remaining
  // steps read no keys.
  platform::setKeys("a bc");
  unit::runOnScreen(screen);
  EXPECT_FALSE(screen.stepMode);
  EXPECT_EQ('b', platform::readKey());  // nothing read after the space
  EXPECT_EQ("#ab#^", tape(1));
}

TEST_F(StepLoopTest, StepToAStateWithoutRulesShowsOneStepAndReadsOneKey) {
  unit::loadMachine(screen, {}, 1, "q0 # -> x C stop");
  platform::setKeys("kq");
  unit::runOnScreen(screen);
  // The state stop has no rules, so the run halts after this one step; k answered it and q is left
  // unread.
  EXPECT_EQ("q0[#] |-> [x] C stop\n#^^^^", platform::takeCaptured());
  EXPECT_EQ("x^^^^", tape(0));
  EXPECT_EQ('q', platform::readKey());
}

TEST_F(StepLoopTest, EmptyNextStateHalts) {
  unit::loadMachine(screen, {}, 1, "q0 # -> x C");
  platform::setKeys("k");
  unit::runOnScreen(screen);
  EXPECT_EQ("x^^^^", tape(0));
  EXPECT_EQ("", str(*screen.task.run.stateName));
}

TEST_F(StepLoopTest, StateNamesMatchOnlyWhenEqual) {
  struct Case {
    const char* rules;
    char expected;  // cell 0 of the work tape at the halt
  };
  // Both q1 and q10 have rules, in either order of writing, so matching on a prefix would take the
  // wrong rule and write b.
  const Case kCases[] = {
      {"q0 # -> a C q1\nq10 a -> b C end\nq1 a -> c C end\n", 'c'},
      {"q0 # -> a C q10\nq1 a -> b C end\nq10 a -> c C end\n", 'c'},
      {"q0 # -> a C q\nq1 a -> b C end\n", 'a'},  // q has no rules: halt
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rules);
    ScreenRun m;
    unit::loadMachine(m, {}, 1, c.rules);
    unit::runOnScreen(m);
    EXPECT_EQ(c.expected, *m.task.run.tapes[0]->cells.at(0));
  }
}

TEST_F(StepLoopTest, FirstWrittenRuleWinsEveryTime) {
  // Both rules of q1 accept x; the first is taken both times.
  unit::loadMachine(screen, {"#xxy"}, 1,
                    "q0 #,# -> a RR q1\n"
                    "q1 x,^ -> b RR q1\n"
                    "q1 {xy},^ -> c RR q1\n"
                    "q1 ^,^ -> z CC end\n");
  unit::runOnScreen(screen);
  // Trace: q0 writes a; each x takes q1's first rule and writes b; y matches only the second rule
  // and writes c; the blank takes the third and writes z.
  EXPECT_EQ("abbcz^^^^", tape(1));
}

TEST_F(StepLoopTest, NoAcceptingRuleFailsBeforeShowingTheStep) {
  unit::loadMachine(screen, {"#a"}, 1,
                    "q0 #,# -> x RR q1\n"
                    "q1 b,^ -> y CC q1\n");
  // In q1 the input tape reads a and the only rule wants b, so step 2 fails before any of it is
  // shown.
  EXPECT_EQ(kNoTransition, failureOf([&] { unit::runOnScreen(screen); }));
  std::string shown = platform::takeCaptured();
  EXPECT_EQ("q0[#,#] |-> [x] RR q1\n#a\n#^^^^", shown);  // step 1 only
  EXPECT_EQ("x^^^^", tape(1));
}

TEST_F(StepLoopTest, LeftEndFailureSurfacesAfterTheWrites) {
  unit::loadMachine(screen, {}, 1, "q0 # -> x L q1");
  EXPECT_EQ(kLeftEnd, failureOf([&] { unit::runOnScreen(screen); }));
  EXPECT_EQ("x^^^^", tape(0));
  // The x is written before the L move fails, and the step was shown before either.
  EXPECT_EQ("q0[#] |-> [x] L q1\n#^^^^", platform::takeCaptured());
}

TEST_F(StepLoopTest, TapesBeforeTheFailingOneHaveMoved) {
  unit::loadMachine(screen, {"#ab"}, 1, "q0 #,# -> x RL q1");
  EXPECT_EQ(kLeftEnd, failureOf([&] { unit::runOnScreen(screen); }));
  // Moves are applied tape by tape: the input tape's R has happened before the work tape's L
  // fails.
  EXPECT_EQ(1, screen.task.run.tapes[0]->head);
}

TEST_F(StepLoopTest, UnknownMoveLetterFailsWhenTaken) {
  unit::loadMachine(screen, {}, 1,
                    "q0 # -> x R q1\n"
                    "q1 ^ -> y r q2\n");
  platform::setKeys("k");
  // The first step runs normally; the second writes y before its unknown move fails, leaving the
  // head where step 1 put it.
  EXPECT_EQ(kBadMove, failureOf([&] { unit::runOnScreen(screen); }));
  EXPECT_EQ("xy^^^", tape(0));
  EXPECT_EQ(1, screen.task.run.tapes[0]->head);
}

TEST_F(StepLoopTest, InputTapesMoveAndGrowButAreNeverWritten) {
  unit::loadMachine(screen, {"#"}, 1,
                    "q0 #,# -> x RR q1\n"
                    "q1 ^,^ -> y RR end\n");
  unit::runOnScreen(screen);
  // The input tape keeps its # and gains only blanks, while both x and y land on the work tape.
  EXPECT_EQ("#^^^^", tape(0));
  EXPECT_EQ(2, screen.task.run.tapes[0]->head);
  EXPECT_EQ("xy^^^", tape(1));
}

}  // namespace
