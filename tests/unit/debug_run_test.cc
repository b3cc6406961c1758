#include "app/debug/debug_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "generated_machines.h"
#include "machine/breakpoints.h"
#include "machine/engine.h"
#include "unit_support.h"

namespace {

using unit::configurationOf;
using unit::GeneratedMachine;
using unit::LoadedMachine;

const int64_t kStepLimit = 3000;

bool anyPace(const RunState&) {
  return true;
}

// A fresh run of the machine, for the reference: loaded and stepped by
// the engine alone.
class FreshRun {
 public:
  explicit FreshRun(const GeneratedMachine& machine) : machine_(machine) {
    restart();
  }

  // Steps from the start up to `step` (which the run reaches).
  const RunState& at(int64_t step) {
    if (step < loaded_->run.steps) restart();
    while (loaded_->run.steps < step) {
      if (failed(::step(loaded_->table, loaded_->run))) break;
    }
    return loaded_->run;
  }

  // How the run ends at its step, if it does: halted, at the step limit
  // or without a rule for its next step, which the debugger knows on
  // arriving there; or a next step that fails on a move, which it knows
  // once it has tried that step.
  enum class Ending { kNone, kOnArriving, kOnTrying };
  Ending endingHere() {
    RunState& run = loaded_->run;
    if (halted(run) || reachedStepLimit(run, kStepLimit) ||
        chooseRule(loaded_->table, run) == kNoRuleIndex) {
      return Ending::kOnArriving;
    }
    int64_t step = run.steps;
    bool fails = failed(::step(loaded_->table, run));
    restart();
    at(step);
    return fails ? Ending::kOnTrying : Ending::kNone;
  }

  const StateTable& table() const { return loaded_->table; }

 private:
  void restart() {
    loaded_.reset(new LoadedMachine());
    unit::loadGenerated(*loaded_, machine_);
  }

  const GeneratedMachine& machine_;
  std::unique_ptr<LoadedMachine> loaded_;
};

// Whether a breakpoint holds at any step in [from, to) of the fresh run.
bool holdsBetween(FreshRun& fresh, const Breakpoints& breakpoints, int64_t from,
                  int64_t to) {
  for (int64_t step = from; step < to; ++step) {
    // at() may load the machine anew: its table is asked for after it.
    const RunState& run = fresh.at(step);
    if (breakpoints.holds(fresh.table(), run)) return true;
  }
  return false;
}

// A state, and now and then a rule, of the machine, with a breakpoint.
void setSomeBreakpoints(const StateTable& table, std::mt19937& random,
                        Breakpoints& breakpoints) {
  int32_t groups = table.groups.count();
  if (random() % 3 != 0) {
    breakpoints.setState(static_cast<int32_t>(random() % groups), true);
  }
  if (random() % 2 == 0) {
    int32_t group = static_cast<int32_t>(random() % groups);
    int32_t rules = table.groups[group]->transitions.count();
    breakpoints.setRule(group, static_cast<int32_t>(random() % rules), true);
  }
}

// Random moves of the debugger on generated machines, its history kept
// in a thousand bytes with checkpoints every 8 steps at first: after
// each, the run stands exactly where a fresh run to that step stands, the
// end is where the fresh run ends, and a move that stopped at a
// breakpoint stopped at the first one on its way.
TEST(DebugRunTest, MovesAgreeWithAFreshRunToEachStep) {
  for (uint32_t seed : unit::seedsOfRunningMachines(120, 50)) {
    SCOPED_TRACE(seed);
    GeneratedMachine generated = unit::generateMachine(seed);
    LoadedMachine machine;
    unit::loadGenerated(machine, generated);
    std::mt19937 random(seed);
    Breakpoints breakpoints(machine.table);
    setSomeBreakpoints(machine.table, random, breakpoints);
    DebugRun run(machine.table, machine.run, breakpoints, kStepLimit, 1000, 8);
    FreshRun fresh(generated);
    int64_t furthest = 0;
    for (int move = 0; move < 40; ++move) {
      int64_t from = run.stepNumber();
      int what = static_cast<int>(random() % 6);
      Stop stop = Stop::kArrived;
      int64_t target = 0;
      switch (what) {
        case 0:
          stop = run.forward();
          EXPECT_EQ(
              from + (stop == Stop::kEnd && run.stepNumber() == from ? 0 : 1),
              run.stepNumber());
          break;
        case 1:
          stop = run.back();
          EXPECT_EQ(from == 0 ? 0 : from - 1, run.stepNumber());
          break;
        case 2:
        case 3:
          target = static_cast<int64_t>(random() % (furthest + 60));
          stop = run.goTo(target, anyPace);
          if (stop == Stop::kEnd) {
            EXPECT_LE(run.stepNumber(), target);
          } else {
            EXPECT_EQ(target, run.stepNumber());
          }
          break;
        case 4:
          stop = run.continueForward(anyPace);
          if (stop == Stop::kBreakpoint) {
            EXPECT_GT(run.stepNumber(), from);
            EXPECT_FALSE(
                holdsBetween(fresh, breakpoints, from + 1, run.stepNumber()));
          } else {
            EXPECT_EQ(Stop::kEnd, stop);
          }
          break;
        default:
          stop = run.continueBack(anyPace);
          if (stop == Stop::kBreakpoint) {
            EXPECT_LT(run.stepNumber(), from);
            EXPECT_FALSE(
                holdsBetween(fresh, breakpoints, run.stepNumber() + 1, from));
          } else {
            EXPECT_EQ(Stop::kStart, stop);
            EXPECT_EQ(0, run.stepNumber());
            EXPECT_FALSE(holdsBetween(fresh, breakpoints, 1, from));
          }
          break;
      }
      furthest = std::max(furthest, run.stepNumber());
      const RunState& reference = fresh.at(run.stepNumber());
      ASSERT_EQ(configurationOf(reference), configurationOf(run.run()))
          << "move " << move << " (" << what << ") from step " << from;
      FreshRun::Ending ending = fresh.endingHere();
      if (run.atEnd()) {
        ASSERT_NE(FreshRun::Ending::kNone, ending)
            << "step " << run.stepNumber();
      } else {
        ASSERT_NE(FreshRun::Ending::kOnArriving, ending)
            << "step " << run.stepNumber();
      }
      if (stop == Stop::kBreakpoint) {
        EXPECT_TRUE(breakpoints.holds(machine.table, run.run()));
      }
      if (!run.atEnd()) {
        EXPECT_EQ(chooseRule(machine.table, run.run()), run.rule());
      }
    }
  }
}

// How the run ends, and where: at the halt the tapes after the last step;
// at a failing step the tapes before it, its writes undone.
TEST(DebugRunTest, KnowsHowTheRunEnds) {
  struct Case {
    std::string rules;
    int64_t limit;
    StepOutcome outcome;
    int64_t step;
    int32_t rule;  // the rule at the end
    std::string tape;
  };
  const Case kCases[] = {
      {"q0 # -> # R q1\nq1 ^ -> a C end\n", 0, StepOutcome::kHalted, 2,
       kNoRuleIndex, "#a^^^"},
      {"q0 # -> # R q1\nq1 a -> a C end\n", 0, StepOutcome::kNoRule, 1,
       kNoRuleIndex, "#^^^^"},
      {"q0 # -> a L q1\n", 0, StepOutcome::kLeftEnd, 0, 0, "#^^^^"},
      {"q0 # -> # R q1\nq1 ^ -> b X q0\n", 0, StepOutcome::kBadMove, 1, 0,
       "#^^^^"},
      {"q0 # -> # R q1\nq1 {^a} -> a R q1\n", 5, StepOutcome::kStepLimit, 5,
       kNoRuleIndex, "#aaaa^^^^"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rules);
    LoadedMachine machine;
    unit::loadMachine(machine, {}, 1, c.rules);
    Breakpoints none(machine.table);
    DebugRun run(machine.table, machine.run, none, c.limit);
    EXPECT_EQ(c.step == 0 && c.outcome == StepOutcome::kNoRule, run.endKnown());
    EXPECT_EQ(Stop::kEnd, run.continueForward(anyPace));
    EXPECT_TRUE(run.atEnd());
    EXPECT_EQ(c.outcome, run.ending().outcome);
    EXPECT_EQ(c.step, run.stepNumber());
    EXPECT_EQ(c.rule, run.rule());
    EXPECT_EQ(c.tape, unit::str(machine.run.tapes[0]->cells));
    // Back, then past the end: the end again.
    if (c.step > 0) {
      EXPECT_EQ(Stop::kArrived, run.back());
    }
    EXPECT_EQ(Stop::kEnd, run.goTo(c.step + 10, anyPace));
    EXPECT_EQ(c.step, run.stepNumber());
    EXPECT_EQ(c.tape, unit::str(machine.run.tapes[0]->cells));
  }
}

// Continuing stops when the pace says so, at a step it has reached.
TEST(DebugRunTest, PaceStopsAMove) {
  LoadedMachine machine;
  unit::loadMachine(machine, {}, 1,
                    "q0 # -> # R q1\nq1 ^ -> a L q0\nq1 a -> ^ L q0\n");
  Breakpoints none(machine.table);
  DebugRun run(machine.table, machine.run, none, 0);
  int paced = 0;
  DebugRun::Pace stopThird = [&](const RunState&) { return ++paced < 3; };
  EXPECT_EQ(Stop::kInterrupted, run.continueForward(stopThird));
  EXPECT_EQ(3, paced);
  EXPECT_GT(run.stepNumber(), 1);
  EXPECT_LE(run.stepNumber(), 3 * DebugRun::kPaceSteps);
  int64_t reached = run.stepNumber();
  paced = 0;
  EXPECT_EQ(Stop::kStart, run.continueBack(stopThird));  // no breakpoints
  EXPECT_EQ(0, run.stepNumber());
  EXPECT_EQ(Stop::kInterrupted,
            run.goTo(reached + 10 * DebugRun::kPaceSteps, stopThird));
  EXPECT_LT(run.stepNumber(), reached + 10 * DebugRun::kPaceSteps);
}

}  // namespace
