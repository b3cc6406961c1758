/*
 * Tests runToBreakpoint on the copy machine over "#ab". A state breakpoint stops the run before
 * any step taken in that state, even the step it already stands at. A rule breakpoint stops only
 * before that rule. The step limit and a halt end the run. With no breakpoints, failing machines
 * end just as runToEnd ends them.
 */
#include "machine/breakpoints.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/engine.h"
#include "unit_support.h"

namespace {

// The copy machine: q0 (one rule), q1 (rules 0 a, 1 b, 2 blank).
class BreakpointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unit::loadMachine(machine, {"#ab"}, 1, unit::copyRules());
  }
  StepResult runTo(int64_t until) {
    return runToBreakpoint(machine.table, machine.run, *breakpoints, until);
  }

  unit::LoadedMachine machine;
  // Each fixture test builds its own Breakpoints from machine.table before calling runTo, which
  // dereferences it.
  std::unique_ptr<Breakpoints> breakpoints;
};

TEST_F(BreakpointsTest, StopsBeforeAStepInAState) {
  breakpoints.reset(new Breakpoints(machine.table));
  breakpoints->setState(1, true);
  // q0 has one rule, so after its single step the run is in q1 and stops there with 1 step.
  EXPECT_EQ(StepOutcome::kBreakpoint, runTo(100).outcome);
  EXPECT_EQ(1, machine.run.steps);
  // The step where it stands is looked at too: it stays.
  EXPECT_EQ(StepOutcome::kBreakpoint, runTo(100).outcome);
  EXPECT_EQ(1, machine.run.steps);
  EXPECT_TRUE(breakpoints->holds(machine.table, machine.run));
  breakpoints->setState(1, false);
  EXPECT_TRUE(breakpoints->empty());
  // Once cleared, the run copies a, copies b, then takes q1's blank rule into end: 4 steps in all.
  EXPECT_EQ(StepOutcome::kHalted, runTo(100).outcome);
  EXPECT_EQ(4, machine.run.steps);
  EXPECT_FALSE(breakpoints->holds(machine.table, machine.run));
}

TEST_F(BreakpointsTest, StopsBeforeARuleOnly) {
  breakpoints.reset(new Breakpoints(machine.table));
  breakpoints->setRule(1, 1, true);  // q1 on b
  EXPECT_FALSE(breakpoints->holds(machine.table, machine.run));
  // Step 1 is q0 and step 2 copies a with rule 0; the run stops before step 3, whose rule is 1.
  EXPECT_EQ(StepOutcome::kBreakpoint, runTo(100).outcome);
  EXPECT_EQ(2, machine.run.steps);
  EXPECT_EQ(1, chooseRule(machine.table, machine.run));
  EXPECT_TRUE(breakpoints->hasRule(1, 1));
  EXPECT_FALSE(breakpoints->hasRule(1, 0));
  EXPECT_FALSE(breakpoints->hasState(1));
  breakpoints->setRule(1, 1, false);
  EXPECT_TRUE(breakpoints->empty());
}

TEST_F(BreakpointsTest, StopsAtTheLimitAndAtTheEnds) {
  breakpoints.reset(new Breakpoints(machine.table));
  EXPECT_EQ(StepOutcome::kStepLimit, runTo(3).outcome);
  EXPECT_EQ(3, machine.run.steps);
  // Asking for the same limit again stops at once; a limit of 4 lets the last step halt the
  // machine.
  EXPECT_EQ(StepOutcome::kStepLimit, runTo(3).outcome);
  EXPECT_EQ(StepOutcome::kHalted, runTo(4).outcome);
  EXPECT_EQ(StepOutcome::kHalted, runTo(100).outcome);
}

TEST(BreakpointsFailureTest, FailuresEndTheRunAsRunToEndDoes) {
  // a and b are loaded alike from each rule set, so runToEnd on b gives the expected end for
  // runToBreakpoint on a with no breakpoints set.
  for (const char* rules : {"q0 # -> # R q1\n", "q0 # -> # L q1\n",
                            "q0 # -> # R q1\nq1 ^ -> a X q1\n"}) {
    SCOPED_TRACE(rules);
    unit::LoadedMachine a;
    unit::LoadedMachine b;
    unit::loadMachine(a, {}, 1, rules);
    unit::loadMachine(b, {}, 1, rules);
    Breakpoints none(a.table);
    StepResult expected = runToEnd(b.table, b.run, 100);
    StepResult result = runToBreakpoint(a.table, a.run, none, 100);
    EXPECT_EQ(expected.outcome, result.outcome);
    EXPECT_EQ(expected.ruleIndex, result.ruleIndex);
    EXPECT_EQ(expected.tape, result.tape);
    EXPECT_EQ(b.run.steps, a.run.steps);
  }
}

}  // namespace
