// One case of a batch run, judged: its outcome against what the case
// expects.
#include "app/batch/case_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch/cases_file.h"
#include "unit_support.h"

namespace {

// A "fail" expectation is the start of the failure message, not any part
// of it: the machine fails with "owibka sostoyaniya" at its first step.
TEST(CaseRunnerTest, FailMatchesTheStartOfTheMessage) {
  unit::LoadedMachine machine;
  unit::loadMachine(machine, {"#"}, 1, "q0 x,# -> # RR q1\n");
  struct Row {
    const char* start;
    bool passes;
  };
  for (const Row& row :
       {Row{"", true}, Row{"owibka", true}, Row{"owibka sostoyaniya", true},
        Row{"sostoyaniya", false}, Row{"owibka s0", false},
        Row{"owibka sostoyaniya!", false}}) {
    SCOPED_TRACE(row.start);
    Case c;
    c.inputs.add("#a");
    c.expected = Expected::kFail;
    c.failMessage = row.start;
    CaseLimits limits;
    limits.steps = 100;
    CaseResult result = runCase(machine.table, c, limits);
    EXPECT_EQ(CaseOutcome::kFailed, result.outcome);
    EXPECT_EQ(row.passes, result.passed);
  }
}

// A machine that moves its two heads right for ever on "#g", and halts at
// once on "#a".
const char kGrower[] =
    "s #,# -> # RR t\n"
    "t a,^ -> # CC end\n"
    "t g,^ -> # RR grow\n"
    "grow ^,^ -> \\0 RR grow\n";

Case caseOf(const char* input) {
  Case c;
  c.inputs.add(input);
  c.expected = Expected::kHalt;
  return c;
}

// A case whose tapes would pass its share fails alone, out of memory:
// already with the tapes it starts with, or as they grow. Its steps are
// those done; no work tapes are kept.
TEST(CaseRunnerTest, CaseBeyondItsShareIsOutOfMemory) {
  unit::LoadedMachine machine;
  unit::loadMachine(machine, {"#"}, 1, kGrower);
  struct Row {
    const char* input;
    int64_t bytes;
    CaseOutcome outcome;
    int64_t steps;
  };
  for (const Row& row : {
           // Two tapes of 105 bytes of storage at the start.
           Row{"#a", 209, CaseOutcome::kOutOfMemory, 0},
           Row{"#a", 210, CaseOutcome::kHalted, 2},
           // Each tape's storage grows by half: 105, 157, 235, 352, 528.
           // After 348 steps both hold 352 bytes; in the next the input
           // tape takes 528, and the work tape would pass 1000.
           Row{"#g", 1000, CaseOutcome::kOutOfMemory, 348},
           Row{"#g", 1 << 20, CaseOutcome::kStepLimit, 100000},
       }) {
    SCOPED_TRACE(std::string(row.input) + " " + std::to_string(row.bytes));
    CaseLimits limits;
    limits.steps = 100000;
    limits.bytes = row.bytes;
    CaseResult result = runCase(machine.table, caseOf(row.input), limits);
    EXPECT_EQ(row.outcome, result.outcome);
    EXPECT_EQ(row.steps, result.steps);
    EXPECT_EQ(row.outcome == CaseOutcome::kOutOfMemory ? 0u : 1u,
              result.workTapes.size());
    EXPECT_EQ(row.outcome == CaseOutcome::kHalted, result.passed);
  }
}

// Threads never outnumber the cases, nor kMostJobs whatever is asked.
TEST(CaseRunnerTest, ThreadsNeverOutnumberCasesOrTheMost) {
  unit::LoadedMachine machine;
  unit::loadMachine(machine, {"#"}, 1, kGrower);
  struct Row {
    size_t cases;
    int32_t jobs;
    size_t threads;
  };
  for (const Row& row : {Row{3, INT32_MAX, 3}, Row{300, INT32_MAX, 256},
                         Row{300, 257, 256}, Row{300, 2, 2}, Row{0, 4, 0}}) {
    SCOPED_TRACE(std::to_string(row.cases) + " cases, -j " +
                 std::to_string(row.jobs));
    std::vector<Case> cases;
    for (size_t i = 0; i < row.cases; ++i) cases.push_back(caseOf("#a"));
    CaseRunner runner(machine.table, cases, CaseLimits(), row.jobs);
    EXPECT_EQ(row.threads, runner.threads());
    for (size_t i = 0; i < row.cases; ++i) {
      ASSERT_TRUE(runner.take(i).passed) << "case " << i;
    }
  }
}

// An abandoned runner starts no further case, and the cases running stop:
// its end does not wait for machines that run for ever.
TEST(CaseRunnerTest, AbandonedRunnerStopsItsCases) {
  unit::LoadedMachine machine;
  unit::loadMachine(machine, {"#"}, 1,
                    "s #,# -> # CC loop\nloop #,# -> # CC loop\n");
  std::vector<Case> cases(100, caseOf("#"));
  unit::failOnHang([&] {
    CaseRunner runner(machine.table, cases, CaseLimits(), 2);
    runner.abandon();
  });
}

}  // namespace
