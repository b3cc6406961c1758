// One case of a batch run, judged: its outcome against what the case
// expects.
#include "app/batch/case_runner.h"

#include <gtest/gtest.h>

#include <string>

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
    c.inputs = {"#a"};
    c.expected = Expected::kFail;
    c.failMessage = row.start;
    CaseResult result = runCase(machine.table, c, 100);
    EXPECT_EQ(CaseOutcome::kFailed, result.outcome);
    EXPECT_EQ(row.passes, result.passed);
  }
}

}  // namespace
