#include "machine/run_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "generated_machines.h"
#include "machine/engine.h"
#include "unit_support.h"

namespace {

using unit::configurationOf;

// A machine that writes a's to the right for ever: its work tape grows.
const char kGrowing[] = "q0 # -> # R q1\nq1 , -> a R q1\n";
// One that runs for ever on cell 1, writing a and ^ in turn.
const char kBouncing[] = "q0 # -> # R q1\nq1 ^ -> a L q0\nq1 a -> ^ L q0\n";

// Steps a fresh run up to its end or the limit, recording into the
// history as a run under it does; returns the configurations of the
// steps to keep (every step when none are named).
std::map<int64_t, std::string> recordRun(
    unit::LoadedMachine& machine, RunHistory& history, int64_t limit,
    const std::set<int64_t>& keep = std::set<int64_t>()) {
  std::map<int64_t, std::string> configurations;
  RunState& run = machine.run;
  for (;;) {
    history.record(run);
    if (keep.empty() || keep.count(run.steps) != 0) {
      configurations[run.steps] = configurationOf(run);
    }
    if (halted(run) || run.steps >= limit) break;
    int32_t rule = chooseRule(machine.table, run);
    if (rule == kNoRuleIndex) break;
    if (failed(applyRule(machine.table, run, rule))) break;
  }
  return configurations;
}

// Every step the run passed is brought back exactly: tapes (cells,
// lengths, heads), the symbols, the state and the step; whatever came
// before, backwards and forwards, also with a budget so small that the
// checkpoints are thinned out many times.
TEST(RunHistoryTest, BringsBackEveryStep) {
  const int64_t kSteps = 20000;
  const std::vector<int64_t> kOrder = {0,    1,     kSteps, 4095, 4096, 17,
                                       8191, 12288, 19999,  0,    9999};
  for (size_t budget : {size_t{64} << 20, size_t{4096}, size_t{600}}) {
    SCOPED_TRACE(budget);
    unit::LoadedMachine machine;
    unit::loadMachine(machine, {}, 1, kGrowing);
    RunHistory history(budget);
    std::map<int64_t, std::string> expected =
        recordRun(machine, history, kSteps,
                  std::set<int64_t>(kOrder.begin(), kOrder.end()));
    EXPECT_LE(history.bytes(), budget);
    for (int64_t step : kOrder) {
      history.bringTo(machine.table, machine.run, step);
      EXPECT_EQ(expected[step], configurationOf(machine.run));
    }
  }
}

// Within the budget the checkpoints are thinned out, every second one
// dropped and the spacing doubled; the first stays, so every step can
// still be reached, from further away.
TEST(RunHistoryTest, StaysWithinItsBudget) {
  unit::LoadedMachine machine;
  unit::loadMachine(machine, {}, 1, kBouncing);
  const size_t kBudget = 2000;
  RunHistory history(kBudget);
  const int64_t kSteps = 1000001;
  std::map<int64_t, std::string> expected =
      recordRun(machine, history, kSteps, {kSteps});
  EXPECT_LE(history.bytes(), kBudget);
  EXPECT_GE(history.spacing(), 16 * RunHistory::kFirstSpacing);
  EXPECT_GE(history.count(), 5);
  EXPECT_EQ(0, history.checkpointBefore(history.spacing() - 1));
  history.bringTo(machine.table, machine.run, 0);
  history.bringTo(machine.table, machine.run, kSteps);
  EXPECT_EQ(expected[kSteps], configurationOf(machine.run));
}

// A checkpoint larger than the budget beside the first is not kept:
// replay comes from step 0, which is always there.
TEST(RunHistoryTest, TooLargeACheckpointIsNotKept) {
  unit::LoadedMachine machine;
  unit::loadMachine(machine, {}, 1, kGrowing);
  RunHistory history(64);
  std::map<int64_t, std::string> expected =
      recordRun(machine, history, 9000, {8999});
  EXPECT_EQ(1, history.count());
  history.bringTo(machine.table, machine.run, 8999);
  EXPECT_EQ(expected[8999], configurationOf(machine.run));
}

// Generated machines: every step of every run, brought back from the end
// of the run in a random order, is the step of the fresh run.
TEST(RunHistoryTest, GeneratedMachinesComeBackExactly) {
  for (uint32_t seed : unit::seedsOfRunningMachines(100, 100)) {
    SCOPED_TRACE(seed);
    unit::GeneratedMachine generated = unit::generateMachine(seed);
    unit::LoadedMachine machine;
    unit::loadGenerated(machine, generated);
    RunHistory history(1024, 16);
    std::map<int64_t, std::string> expected = recordRun(machine, history, 2000);
    std::mt19937 random(seed);
    for (int i = 0; i < 50; ++i) {
      int64_t step = static_cast<int64_t>(random() % expected.size());
      history.bringTo(machine.table, machine.run, step);
      ASSERT_EQ(expected[step], configurationOf(machine.run));
    }
  }
}

}  // namespace
