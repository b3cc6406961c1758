#include "machine/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/machine.h"
#include "machine/state_table.h"
#include "platform/platform.h"
#include "unit_support.h"

namespace {

using unit::failureOf;
using unit::str;

const std::string kNoTransition = "owibka sostoyaniya";
const std::string kLeftEnd = "nelzia uxodit' daleko na levo =) ";
const std::string kBadMove = "takogo perexoda ne suwestvuet";

// Output captured in plain mode; keys as each test gives them.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::startCapture(false, 80, 24);
    platform::setKeys("");
  }
  void TearDown() override {
    platform::takeCaptured();
    platform::setKeys("");
  }

  std::string tape(int32_t i) const { return str(machine.tapes[i]->cells); }

  Machine machine;
};

// --- findTransition ---------------------------------------------------------

TEST_F(EngineTest, FindTransitionTakesTheFirstAcceptingRule) {
  unit::loadMachine(machine, {"#", "#"}, 0,
                    "q0 a,b -> x RR q1\n"
                    "q0 ,b -> x RR q1\n"
                    "q0 {xa}, -> x RR q1\n"
                    "q0 {ab},b -> x RR q1\n"
                    "q0 , -> x RR q1\n");
  struct Case {
    const char* row;
    int32_t expected;
  };
  const Case kCases[] = {
      {"ab", 0}, {"zb", 1}, {"bb", 1}, {"x#", 2},
      {"a^", 2}, {"zz", 4}, {"##", 4},
  };
  const StateGroup& group = *machine.groups[0];
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    Text row(c.row);
    EXPECT_EQ(c.expected, findTransition(group, row));
  }
}

TEST_F(EngineTest, FindTransitionGivesMinusTwoWhenNoRuleAccepts) {
  unit::loadMachine(machine, {"#", "#"}, 0,
                    "q0 a,b -> x RR q1\n"
                    "q0 {ab},{#^} -> x RR q1\n");
  const StateGroup& group = *machine.groups[0];
  Text miss("b#");
  EXPECT_EQ(1, findTransition(group, miss));
  Text none("#a");
  EXPECT_EQ(-2, findTransition(group, none));
  Text high("\xE9\xE9");
  EXPECT_EQ(-2, findTransition(group, high));
}

TEST_F(EngineTest, RuleWithoutReadSetsAcceptsEveryRow) {
  unit::loadMachine(machine, {}, 0, "q0 - -> x");
  Text row("");
  EXPECT_EQ(0, findTransition(*machine.groups[0], row));
}

TEST_F(EngineTest, ReadSetsCompareHighBytesExactly) {
  unit::loadMachine(machine, {"#"}, 0, "q0 {\xE9x} -> - R q1");
  Text row("\xE9");
  EXPECT_EQ(0, findTransition(*machine.groups[0], row));
  Text other("\xE8");
  EXPECT_EQ(-2, findTransition(*machine.groups[0], other));
}

// --- applyWrites and applyMoves -------------------------------------------

TEST_F(EngineTest, CopiesTakeTheRowAsItStoodAtTheStartOfTheStep) {
  // Tape 0 is the input tape, tapes 1 and 2 the work tapes.
  unit::loadMachine(machine, {"#"}, 2, "q0 ,, -> x,\\1 CCC q1");
  machine.currentSymbols.setLength(0);
  machine.currentSymbols.append("ABC");
  applyWrites(machine, 0);
  EXPECT_EQ("#", tape(0));  // input tapes are never written
  EXPECT_EQ("x^^^^", tape(1));
  EXPECT_EQ("B^^^^", tape(2));  // tape 1's symbol before the write
  EXPECT_EQ("ABC", str(machine.currentSymbols));  // not changed by writes
}

TEST_F(EngineTest, WritesGoToTheCellUnderEachWorkHead) {
  unit::loadMachine(machine, {"#ab"}, 2, "q0 ,, -> \\0,, CCC q1");
  machine.tapes[0]->head = 2;
  machine.tapes[1]->head = 3;
  machine.tapes[2]->head = 1;
  machine.currentSymbols.setLength(0);
  machine.currentSymbols.append("b^^");
  applyWrites(machine, 0);
  EXPECT_EQ("#^^b^", tape(1));
  EXPECT_EQ("#^^^^", tape(2));  // the empty action copies its own symbol
}

TEST_F(EngineTest, MovesRefreshTheRowFromTheCellsUnderTheHeads) {
  unit::loadMachine(machine, {"#ab"}, 1, "q0 , -> x RC q1");
  applyWrites(machine, 0);
  applyMoves(machine, 0);
  EXPECT_EQ(1, machine.tapes[0]->head);
  EXPECT_EQ(0, machine.tapes[1]->head);
  EXPECT_EQ("ax", str(machine.currentSymbols));  // the written symbol
}

TEST_F(EngineTest, MovesExtendTapesThatReachTheirLastCell) {
  unit::loadMachine(machine, {"#"}, 0, "q0 # -> - R q1");
  applyMoves(machine, 0);
  EXPECT_EQ("#^^^^", tape(0));
  EXPECT_EQ(1, machine.tapes[0]->head);
  EXPECT_EQ("^", str(machine.currentSymbols));
}

// --- run
// ----------------------------------------------------------------------

TEST_F(EngineTest, CopyMachineRunsToItsHalt) {
  unit::loadMachine(machine, {"#ab"}, 1, unit::copyRules());
  run(machine);
  EXPECT_EQ(
      "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^\n"
      "q1[a,^] |-> [\\0] RR q1\n#ab\n#^^^^\n"
      "q1[b,^] |-> [\\0] RR q1\n#ab^^^^\n#a^^^\n"
      "q1[^,^] |-> [#] CC end\n#ab^^^^\n#ab^^",
      platform::takeCaptured());
  EXPECT_EQ("#ab^^^^", tape(0));
  EXPECT_EQ("#ab#^", tape(1));
  ASSERT_NE(nullptr, machine.currentState);
  EXPECT_EQ("end", str(*machine.currentState));
  EXPECT_EQ(&machine.groups[1]->transitions[2]->next, machine.currentState);
  EXPECT_FALSE(machine.stepMode);
}

TEST_F(EngineTest, StepModeReadsOneKeyPerStep) {
  unit::loadMachine(machine, {"#ab"}, 1, unit::copyRules());
  platform::setKeys("abcdz");
  run(machine);
  EXPECT_TRUE(machine.stepMode);
  EXPECT_EQ('z', platform::readKey());  // four steps took a, b, c, d
}

TEST_F(EngineTest, SpaceSwitchesToContinuousRunning) {
  unit::loadMachine(machine, {"#ab"}, 1, unit::copyRules());
  platform::setKeys("a bc");
  run(machine);
  EXPECT_FALSE(machine.stepMode);
  EXPECT_EQ('b', platform::readKey());  // nothing read after the space
  EXPECT_EQ("#ab#^", tape(1));
}

TEST_F(EngineTest, StepToAStateWithoutRulesShowsOneStepAndReadsOneKey) {
  unit::loadMachine(machine, {}, 1, "q0 # -> x C stop");
  platform::setKeys("kq");
  run(machine);
  EXPECT_EQ("q0[#] |-> [x] C stop\n#^^^^", platform::takeCaptured());
  EXPECT_EQ("x^^^^", tape(0));
  EXPECT_EQ('q', platform::readKey());
}

TEST_F(EngineTest, EmptyNextStateHalts) {
  unit::loadMachine(machine, {}, 1, "q0 # -> x C");
  platform::setKeys("k");
  run(machine);
  EXPECT_EQ("x^^^^", tape(0));
  EXPECT_EQ("", str(*machine.currentState));
}

TEST_F(EngineTest, StateNamesMatchOnlyWhenEqual) {
  struct Case {
    const char* rules;
    char expected;  // cell 0 of the work tape at the halt
  };
  const Case kCases[] = {
      {"q0 # -> a C q1\nq10 a -> b C end\nq1 a -> c C end\n", 'c'},
      {"q0 # -> a C q10\nq1 a -> b C end\nq10 a -> c C end\n", 'c'},
      {"q0 # -> a C q\nq1 a -> b C end\n", 'a'},  // q has no rules: halt
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rules);
    Machine m;
    unit::loadMachine(m, {}, 1, c.rules);
    run(m);
    EXPECT_EQ(c.expected, *m.tapes[0]->cells.at(0));
  }
}

TEST_F(EngineTest, FirstWrittenRuleWinsEveryTime) {
  // Both rules of q1 accept x; the first is taken both times.
  unit::loadMachine(machine, {"#xxy"}, 1,
                    "q0 #,# -> a RR q1\n"
                    "q1 x,^ -> b RR q1\n"
                    "q1 {xy},^ -> c RR q1\n"
                    "q1 ^,^ -> z CC end\n");
  run(machine);
  EXPECT_EQ("abbcz^^^^", tape(1));
}

TEST_F(EngineTest, NoAcceptingRuleFailsBeforeShowingTheStep) {
  unit::loadMachine(machine, {"#a"}, 1,
                    "q0 #,# -> x RR q1\n"
                    "q1 b,^ -> y CC q1\n");
  EXPECT_EQ(kNoTransition, failureOf([&] { run(machine); }));
  std::string shown = platform::takeCaptured();
  EXPECT_EQ("q0[#,#] |-> [x] RR q1\n#a\n#^^^^", shown);  // step 1 only
  EXPECT_EQ("x^^^^", tape(1));
}

TEST_F(EngineTest, LeftEndFailureSurfacesAfterTheWrites) {
  unit::loadMachine(machine, {}, 1, "q0 # -> x L q1");
  EXPECT_EQ(kLeftEnd, failureOf([&] { run(machine); }));
  EXPECT_EQ("x^^^^", tape(0));
  EXPECT_EQ("q0[#] |-> [x] L q1\n#^^^^", platform::takeCaptured());
}

TEST_F(EngineTest, TapesBeforeTheFailingOneHaveMoved) {
  unit::loadMachine(machine, {"#ab"}, 1, "q0 #,# -> x RL q1");
  EXPECT_EQ(kLeftEnd, failureOf([&] { run(machine); }));
  EXPECT_EQ(1, machine.tapes[0]->head);
}

TEST_F(EngineTest, UnknownMoveLetterFailsWhenTaken) {
  unit::loadMachine(machine, {}, 1,
                    "q0 # -> x R q1\n"
                    "q1 ^ -> y r q2\n");
  platform::setKeys("k");
  EXPECT_EQ(kBadMove, failureOf([&] { run(machine); }));
  EXPECT_EQ("xy^^^", tape(0));
  EXPECT_EQ(1, machine.tapes[0]->head);
}

TEST_F(EngineTest, InputTapesMoveAndGrowButAreNeverWritten) {
  unit::loadMachine(machine, {"#"}, 1,
                    "q0 #,# -> x RR q1\n"
                    "q1 ^,^ -> y RR end\n");
  run(machine);
  EXPECT_EQ("#^^^^", tape(0));
  EXPECT_EQ(2, machine.tapes[0]->head);
  EXPECT_EQ("xy^^^", tape(1));
}

}  // namespace
