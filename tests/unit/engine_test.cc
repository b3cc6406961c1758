/*
 * Tests the stepping engine. It checks how a rule is chosen for the row of symbols under the
 * heads, how one step writes the work tapes and then moves the heads, what a step reports on a
 * halt or on each kind of failure, and when runToEnd stops. Tests load a machine into the
 * fixture's LoadedMachine and sometimes overwrite run.symbols or head positions to set up a row.
 * They then call step, runToEnd or findTransition and read back cells, heads, the symbol row, the
 * state, the step count or the rule index. The three failure messages are compared by value with
 * failureMessage; output is captured in plain mode so a test can check that steps print nothing.
 */
#include "machine/engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures.h"
#include "machine/state_table.h"
#include "platform/platform.h"
#include "unit_support.h"

namespace {

using unit::str;

// Kept exactly as given, including the trailing space of kLeftEnd, because the comparison is byte
// for byte.
const std::string kNoTransition = "owibka sostoyaniya";
const std::string kLeftEnd = "nelzia uxodit' daleko na levo =) ";
const std::string kBadMove = "takogo perexoda ne suwestvuet";

// Output captured in plain mode; keys as each test gives them.
class EngineTest : public unit::CapturedTest {
 protected:
  std::string tape(int32_t i) const { return str(machine.run.tapes[i]->cells); }
  // Replaces the row that a step reads, so a test can give symbols that differ from the cells
  // under the heads.
  void setSymbols(const char* row) {
    machine.run.symbols.setLength(0);
    machine.run.symbols.append(row);
  }
  StepResult stepOnce() { return step(machine.table, machine.run); }

  unit::LoadedMachine machine;
};

// --- findTransition ---------------------------------------------------------

TEST_F(EngineTest, FindTransitionTakesTheFirstAcceptingRule) {
  // A comma separates the read sets of the two tapes. An empty set accepts any symbol, and braces
  // list alternatives.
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
  // For "zb", rule 0 needs 'a' and fails, while rule 1 accepts anything then 'b'. "x#" and "a^"
  // fail the 'b' of rules 0 and 1 and meet {xa}. "zz" reaches only the catch-all rule 4.
  const Case kCases[] = {
      {"ab", 0}, {"zb", 1}, {"bb", 1}, {"x#", 2},
      {"a^", 2}, {"zz", 4}, {"##", 4},
  };
  const StateGroup& group = *machine.table.groups[0];
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    Text row(c.row);
    EXPECT_EQ(c.expected, findTransition(group, row));
  }
}

TEST_F(EngineTest, FindTransitionGivesNoRuleWhenNoRuleAccepts) {
  unit::loadMachine(machine, {"#", "#"}, 0,
                    "q0 a,b -> x RR q1\n"
                    "q0 {ab},{#^} -> x RR q1\n");
  const StateGroup& group = *machine.table.groups[0];
  Text miss("b#");
  // "b#" fails rule 0 on tape 0 but lies within {ab} and {#^}.
  EXPECT_EQ(1, findTransition(group, miss));
  Text none("#a");
  EXPECT_EQ(kNoRuleIndex, findTransition(group, none));
  Text high("\xE9\xE9");
  EXPECT_EQ(kNoRuleIndex, findTransition(group, high));
}

TEST_F(EngineTest, RuleWithoutReadSetsAcceptsEveryRow) {
  // With no tapes at all the row is empty, and the single rule still matches.
  unit::loadMachine(machine, {}, 0, "q0 - -> x");
  Text row("");
  EXPECT_EQ(0, findTransition(*machine.table.groups[0], row));
}

TEST_F(EngineTest, ReadSetsCompareHighBytesExactly) {
  unit::loadMachine(machine, {"#"}, 0, "q0 {\xE9x} -> - R q1");
  Text row("\xE9");
  // 0xE9 matches and 0xE8 does not, so set members are compared as exact bytes.
  EXPECT_EQ(0, findTransition(*machine.table.groups[0], row));
  Text other("\xE8");
  EXPECT_EQ(kNoRuleIndex, findTransition(*machine.table.groups[0], other));
}

// --- One step: writes, then moves -------------------------------------------

TEST_F(EngineTest, CopiesTakeTheRowAsItStoodAtTheStartOfTheStep) {
  // Tape 0 is the input tape, tapes 1 and 2 the work tapes.
  unit::loadMachine(machine, {"#"}, 2, "q0 ,, -> x,\\1 CCC q1");
  // The cells all hold '#', so the written symbols show that a copy reads the row, not the cells.
  setSymbols("ABC");
  stepOnce();
  EXPECT_EQ("#", tape(0));  // input tapes are never written
  EXPECT_EQ("x^^^^", tape(1));
  EXPECT_EQ("B^^^^", tape(2));  // tape 1's symbol before the write
  // The moves refresh the row from the cells.
  EXPECT_EQ("#xB", str(machine.run.symbols));
}

TEST_F(EngineTest, EachCopyTakesTheSymbolOfTheTapeItNames) {
  // Tapes 0 and 1 are input tapes, 2 and 3 work tapes; the row as it stands
  // at the start of the step is "abcd".
  struct Case {
    const char* writes;
    const char* expected;  // cell 0 of tapes 2 and 3 after the step
  };
  const Case kCases[] = {
      {"\\0,\\1", "ab"}, {"\\1,\\0", "ba"}, {"\\3,\\2", "dc"},
      {"\\2,\\3", "cd"}, {"\\0,\\0", "aa"}, {"\\3,x", "dx"},
      {",\\2", "cc"},    {"\\1,", "bd"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.writes);
    unit::LoadedMachine m;
    unit::loadMachine(m, {"#", "#"}, 2,
                      std::string("q0 ,,, -> ") + c.writes + " CCCC q1");
    m.run.symbols.setLength(0);
    m.run.symbols.append("abcd");
    step(m.table, m.run);
    // CCCC leaves every head on cell 0, which is where the writes went.
    std::string cells = {*m.run.tapes[2]->cells.at(0),
                         *m.run.tapes[3]->cells.at(0)};
    EXPECT_EQ(c.expected, cells);
  }
}

TEST_F(EngineTest, WritesGoToTheCellUnderEachWorkHead) {
  unit::loadMachine(machine, {"#ab"}, 2, "q0 ,, -> \\0,, CCC q1");
  machine.run.tapes[0]->head = 2;
  machine.run.tapes[1]->head = 3;
  machine.run.tapes[2]->head = 1;
  // This matches the cells under the heads: 'b' at tape 0 index 2, and '^' on both work tapes.
  setSymbols("b^^");
  stepOnce();
  // 'b' lands at index 3, where work head 1 stands; the writes do not go to cell 0.
  EXPECT_EQ("#^^b^", tape(1));
  EXPECT_EQ("#^^^^", tape(2));  // the empty action copies its own symbol
}

TEST_F(EngineTest, MovesRefreshTheRowFromTheCellsUnderTheHeads) {
  unit::loadMachine(machine, {"#ab"}, 1, "q0 , -> x RC q1");
  stepOnce();
  // Tape 0 moves onto 'a' while tape 1 stays on cell 0, where 'x' has just been written.
  EXPECT_EQ(1, machine.run.tapes[0]->head);
  EXPECT_EQ(0, machine.run.tapes[1]->head);
  EXPECT_EQ("ax", str(machine.run.symbols));  // the written symbol
}

TEST_F(EngineTest, MovesExtendTapesThatReachTheirLastCell) {
  unit::loadMachine(machine, {"#"}, 0, "q0 # -> - R q1");
  stepOnce();
  // Moving past the single cell grows the tape to "#^^^^", and the row then reads '^'.
  EXPECT_EQ("#^^^^", tape(0));
  EXPECT_EQ(1, machine.run.tapes[0]->head);
  EXPECT_EQ("^", str(machine.run.symbols));
}

// --- What a step returns ----------------------------------------------------

TEST_F(EngineTest, StepTellsTheRuleTakenAndEntersTheNextState) {
  unit::loadMachine(machine, {"#ab"}, 1, unit::copyRules());
  StepResult first = stepOnce();
  EXPECT_EQ(StepOutcome::kMoved, first.outcome);
  EXPECT_EQ(0, first.ruleIndex);
  EXPECT_EQ(1, machine.run.groupIndex);
  // The run points at the rule's own nextStateName in the table, so the check compares addresses,
  // not text.
  EXPECT_EQ(&machine.table.groups[0]->transitions[0]->nextStateName,
            machine.run.stateName);
  EXPECT_EQ(1, machine.run.steps);
  EXPECT_EQ(0, stepOnce().ruleIndex);  // q1 reads a
  EXPECT_EQ(1, stepOnce().ruleIndex);  // q1 reads b
  StepResult last = stepOnce();
  EXPECT_EQ(StepOutcome::kHalted, last.outcome);
  EXPECT_EQ(2, last.ruleIndex);
  EXPECT_TRUE(halted(machine.run));
  EXPECT_EQ("end", str(*machine.run.stateName));
  EXPECT_EQ(4, machine.run.steps);
  // A halt is not a failure, so there is no message.
  EXPECT_EQ(nullptr, failureMessage(last));
}

TEST_F(EngineTest, FailedStepsTellWhereAndKeepTheState) {
  // Two input tapes and one work tape; every row starts as "###".
  struct Case {
    const char* rules;
    StepOutcome outcome;
    int32_t rule;
    int32_t tape;
    char letter;
    const std::string* message;
  };
  // Case 1: neither rule reads 'x'. Case 2: rule 1 moves work tape 2 left from cell 0. Case 4: 'x'
  // on tape 1 is no move letter, so it is returned in letter. Case 5: tape 0 fails its left move
  // and is reported ahead of the '?' on tape 1.
  const Case kCases[] = {
      {"q0 x,, -> a CCC q1\nq0 #,#,x -> b CCC q1", StepOutcome::kNoRule,
       kNoRuleIndex, -1, '\0', &kNoTransition},
      {"q0 y,, -> a CCC q1\nq0 ,, -> b RRL q1", StepOutcome::kLeftEnd, 1, 2,
       '\0', &kLeftEnd},
      {"q0 ,, -> a RCL q1", StepOutcome::kLeftEnd, 0, 2, '\0', &kLeftEnd},
      {"q0 ,, -> a CxL q1", StepOutcome::kBadMove, 0, 1, 'x', &kBadMove},
      {"q0 ,, -> a L?R q1", StepOutcome::kLeftEnd, 0, 0, '\0', &kLeftEnd},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rules);
    unit::LoadedMachine m;
    unit::loadMachine(m, {"#a", "#b"}, 1, c.rules);
    StepResult result = step(m.table, m.run);
    EXPECT_EQ(c.outcome, result.outcome);
    EXPECT_EQ(c.rule, result.ruleIndex);
    EXPECT_EQ(c.tape, result.tape);
    EXPECT_EQ(c.letter, result.letter);
    ASSERT_NE(nullptr, failureMessage(result));
    EXPECT_EQ(*c.message, failureMessage(result));
    // The run stays in the failing step's state; the step is not counted.
    EXPECT_EQ(0, m.run.groupIndex);
    EXPECT_EQ(&m.table.groups[0]->name, m.run.stateName);
    EXPECT_EQ(0, m.run.steps);
  }
}

TEST_F(EngineTest, NoRuleChangesNothing) {
  // The row "##" fails the 'a' of tape 0, so no write or move happens.
  unit::loadMachine(machine, {"#a"}, 1, "q0 a,# -> x RR q1");
  EXPECT_EQ(StepOutcome::kNoRule, stepOnce().outcome);
  EXPECT_EQ("#a", tape(0));
  EXPECT_EQ("#^^^^", tape(1));
  EXPECT_EQ(0, machine.run.tapes[0]->head);
  EXPECT_EQ("##", str(machine.run.symbols));
}

TEST_F(EngineTest, RunToEndStopsAtTheHaltAFailureOrTheLimit) {
  struct Case {
    const char* rules;
    int64_t limit;
    StepOutcome outcome;
    int64_t steps;
  };
  // A limit equal to the 4 steps needed still halts, while 3 stops short. Case 5 fails after one
  // step because q1 sees 'a', not 'b'. Case 6 never leaves q0, so it runs until the limit.
  const Case kCases[] = {
      {unit::copyRules(), INT64_MAX, StepOutcome::kHalted, 4},
      {unit::copyRules(), 4, StepOutcome::kHalted, 4},
      {unit::copyRules(), 3, StepOutcome::kStepLimit, 3},
      {unit::copyRules(), 0, StepOutcome::kStepLimit, 0},
      {"q0 #,# -> x RR q1\nq1 b,^ -> y CC q1\n", INT64_MAX,
       StepOutcome::kNoRule, 1},
      {"q0 , -> x RR q0\n", 1000, StepOutcome::kStepLimit, 1000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rules);
    unit::LoadedMachine m;
    unit::loadMachine(m, {"#ab"}, 1, c.rules);
    EXPECT_EQ(c.outcome, runToEnd(m.table, m.run, c.limit).outcome);
    EXPECT_EQ(c.steps, m.run.steps);
  }
}

TEST_F(EngineTest, RunToEndOfAnEmptyTableHasHaltedAlready) {
  // The rule text holds no rules, so the run is halted before any step.
  unit::loadMachine(machine, {"#"}, 1, "\\ no rules\n");
  EXPECT_TRUE(halted(machine.run));
  EXPECT_EQ(StepOutcome::kHalted,
            runToEnd(machine.table, machine.run, INT64_MAX).outcome);
}

TEST_F(EngineTest, StepsShowNothingAndReadNoKey) {
  platform::setKeys("k");
  unit::loadMachine(machine, {"#ab"}, 1, unit::copyRules());
  runToEnd(machine.table, machine.run, INT64_MAX);
  EXPECT_EQ("", platform::takeCaptured());
  // The key queued before the run is still unread afterwards.
  EXPECT_EQ('k', platform::readKey());
  EXPECT_EQ("#ab#^", tape(1));
}

TEST_F(EngineTest, RunsOfOneTableStepInTurnWithoutMeeting) {
  // Two runs share one table and take their steps in turn; each ends as it
  // does alone.
  unit::loadMachine(machine, {"#ab"}, 1, unit::copyRules());
  RunState other;
  Text word("#ba");
  // The second run builds its tapes by hand (input "#ba" and one work tape) and then binds to the
  // same table with startRun.
  other.tapes.push(new Tape(word));
  addWorkTapes(other, 1);
  startRun(other, machine.table);
  // Steps alternate between the runs; each run keeps its own tapes and state, so both end with
  // their own copies.
  while (!halted(machine.run) || !halted(other)) {
    if (!halted(machine.run)) stepOnce();
    if (!halted(other)) step(machine.table, other);
  }
  EXPECT_EQ("#ab#^", tape(1));
  EXPECT_EQ("#ba#^", str(other.tapes[1]->cells));
}

// --- A machine with hundreds of states ---------------------------------------

TEST_F(EngineTest, HundredsOfStatesEachFoundByName) {
  // State s<i> writes the last digit of i and moves on to s<i+1>. The
  // states are written last to first, so the table's names are looked up
  // while the indexes over them grow.
  const int32_t kStates = 300;
  std::string rules = "start , -> - R s0\n";
  std::string expected = "-";
  for (int32_t i = kStates - 1; i >= 0; --i) {
    std::string next = i + 1 < kStates ? "s" + std::to_string(i + 1) : "end";
    rules += "s" + std::to_string(i) + " , -> " + std::to_string(i % 10) +
             " R " + next + "\n";
    // Each iteration appends (299 − i) % 10; the first, i = 299, appends 0, the digit s0 writes,
    // so the digits follow run order. Cell 0 holds what the start rule writes.
    expected += std::to_string((kStates - 1 - i) % 10);
  }
  // The limit of 10000 is far above the 301 steps the machine needs.
  unit::failOnHang([&] {
    unit::loadMachine(machine, {}, 1, rules);
    runToEnd(machine.table, machine.run, 10000);
  });
  // There are 301 groups, the start state and 300 s<i> states, and a step for each, the last
  // entering end.
  EXPECT_EQ(kStates + 1, machine.table.groups.count());
  EXPECT_TRUE(halted(machine.run));
  EXPECT_EQ(kStates + 1, machine.run.steps);
  EXPECT_EQ(expected, tape(0).substr(0, expected.size()));
}

}  // namespace
