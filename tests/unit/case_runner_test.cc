// The runs of a batch: one case judged against what it expects (the start
// of a failure message, the state of a halt, the reference's run), the
// steps and cells of a run counted by hand, a run beyond its share of
// memory, and the runner's results in order across machines and past its
// window, its threads and its abandoning.
#include "app/batch/case_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/batch/cases_file.h"
#include "unit_support.h"

namespace {

// A prepared state table from rules, for one input tape and workTapes
// work tapes.
void loadTable(StateTable& table, int32_t workTapes, const std::string& rules) {
  table.tapeCount = 1 + workTapes;
  table.workTapeCount = workTapes;
  Text text;
  unit::appendBytes(text, rules);
  TokenReader reader(text);
  const char* message = parseRules(reader, table);
  ASSERT_EQ(nullptr, message) << message;
  prepareTable(table);
}

// runMachine on input words, with a step limit and no memory budget.
MachineRun runOn(const StateTable& table,
                 const std::vector<std::string>& inputs, int64_t stepLimit) {
  WordList words;
  for (const std::string& input : inputs) words.add(input);
  CaseLimits limits;
  limits.steps = stepLimit;
  return runMachine(table, words, limits);
}

Case caseOf(const std::string& line) {
  CasesFile file = readCases(line, true);
  EXPECT_EQ(1u, file.cases.size()) << line;
  return file.cases.at(0);
}

// A "fail" expectation is the start of the failure message, not any part
// of it: the machine fails with "owibka sostoyaniya" at its first step.
TEST(CaseRunnerTest, FailMatchesTheStartOfTheMessage) {
  StateTable table;
  loadTable(table, 1, "q0 x,# -> # RR q1\n");
  MachineRun run = runOn(table, {"#a"}, 100);
  EXPECT_EQ(RunEnd::kFailed, run.end);
  struct Row {
    const char* start;
    bool passes;
  };
  for (const Row& row :
       {Row{"", true}, Row{"owibka", true}, Row{"owibka sostoyaniya", true},
        Row{"sostoyaniya", false}, Row{"owibka s0", false},
        Row{"owibka sostoyaniya!", false}}) {
    Case c;
    c.inputs.add("#a");
    c.expected = Expected::kFail;
    c.failMessage = row.start;
    EXPECT_EQ(row.passes, passes(c, run, MachineRun())) << row.start;
  }
}

// Two work tapes: the first head goes to cell 3 and back to 1, the second
// stays on cell 0, the input head runs ahead (not counted): 4 + 1 cells.
const char kWalk[] =
    "q0 #,#,# -> #,# RRC q1\n"
    "q1 ,, -> ,, RRC q2\n"
    "q2 ,, -> ,, RRC q3\n"
    "q3 ,, -> ,, CLC q4\n"
    "q4 ,, -> ,, CLC done\n"
    "stuck ,, -> ,, CCC stuck\n";

TEST(CaseRunnerTest, StepsAndCellsCountedByHand) {
  struct Row {
    const char* rules;
    int64_t limit;
    RunEnd end;
    int64_t steps;
    int64_t cells;
    const char* state;
  };
  for (const Row& row : std::vector<Row>{
           {kWalk, 100, RunEnd::kHalted, 5, 5, "done"},
           // The limit strikes after 3 steps: the first head is on cell 3.
           {kWalk, 3, RunEnd::kStepLimit, 3, 5, "q3"},
           // A failing step is not counted, its moves before the failing
           // tape are: the first work head reached cell 1.
           {"q0 #,#,# -> #,# CRL q1\n", 100, RunEnd::kFailed, 0, 3, "q0"},
           // Looping on the spot for ever: one cell per work tape.
           {"q0 ,, -> ,, CCC q0\n", 7, RunEnd::kStepLimit, 7, 2, "q0"},
           // No rules: halted at the start, in no state.
           {"\\ none\n", 100, RunEnd::kHalted, 0, 2, ""},
       }) {
    SCOPED_TRACE(row.rules);
    StateTable table;
    loadTable(table, 2, row.rules);
    MachineRun run = runOn(table, {"#ab"}, row.limit);
    EXPECT_EQ(row.end, run.end);
    EXPECT_EQ(row.steps, run.steps);
    EXPECT_EQ(row.cells, run.space);
    EXPECT_EQ(row.state, run.state);
  }
}

// One input tape, no work tapes: "a" halts in accept, "r" in reject, "f"
// has no rule, "l" loops.
const char kDecider[] =
    "q0 # -> - R q1\n"
    "q1 a -> - C accept\n"
    "q1 r -> - C reject\n"
    "q1 l -> - C q1\n";

TEST(CaseRunnerTest, HaltNameAgainstEachOutcome) {
  StateTable table;
  loadTable(table, 0, kDecider);
  struct Row {
    const char* input;
    bool haltAccept;  // "halt accept" passes
    bool halt;        // "halt" passes
    bool haltNamesTapes;
  };
  for (const Row& row : std::vector<Row>{{"#a", true, true, true},
                                         {"#r", false, true, false},
                                         {"#f", false, false, false},
                                         {"#l", false, false, false}}) {
    SCOPED_TRACE(row.input);
    MachineRun run = runOn(table, {row.input}, 50);
    std::string input = row.input;
    EXPECT_EQ(row.haltAccept,
              passes(caseOf(input + " => halt accept"), run, MachineRun()));
    EXPECT_EQ(row.halt, passes(caseOf(input + " => halt"), run, MachineRun()));
    // No work tapes: "=> halt accept" and "=>" then "halt accept" are one.
    EXPECT_EQ(
        row.haltNamesTapes,
        passes(caseOf(input + " => halt accept \\ note"), run, MachineRun()));
    EXPECT_FALSE(passes(caseOf(input + " => halt Accept"), run, MachineRun()));
  }
}

TEST(CaseRunnerTest, TapesAndTheHaltState) {
  StateTable table;
  loadTable(table, 1, unit::copyRules());
  MachineRun run = runOn(table, {"#ab"}, 50);
  EXPECT_EQ("end", run.state);
  EXPECT_EQ(std::vector<std::string>{"#ab#"}, run.workTapes);
  for (const char* line : {"#ab => #ab#", "#ab => #ab#^^ halt end",
                           "#ab => * halt end", "#ab => halt end"}) {
    EXPECT_TRUE(passes(caseOf(line), run, MachineRun())) << line;
  }
  for (const char* line : {"#ab => #ab", "#ab => #ab# halt q1",
                           "#ab => * halt en", "#ab => fail"}) {
    EXPECT_FALSE(passes(caseOf(line), run, MachineRun())) << line;
  }
}

// With a reference: the same end, work tapes (trailing blanks ignored, as
// both runs keep them), halting state and failure message.
TEST(CaseRunnerTest, ReferenceComparesTheWholeEnd) {
  auto halted = [](const char* tape, const char* state) {
    MachineRun run;
    run.workTapes = {tape};
    run.state = state;
    return run;
  };
  auto ended = [](RunEnd end, const char* message) {
    MachineRun run;
    run.end = end;
    run.message = message;
    return run;
  };
  Case c = caseOf("#ab");
  struct Row {
    MachineRun reference;
    MachineRun run;
    bool passes;
  };
  for (const Row& row : std::vector<Row>{
           {halted("#ab", "done"), halted("#ab", "done"), true},
           {halted("#ab", "done"), halted("#ab", "end"), false},
           {halted("#ab", "done"), halted("#a", "done"), false},
           {ended(RunEnd::kFailed, "owibka sostoyaniya"),
            ended(RunEnd::kFailed, "owibka sostoyaniya"), true},
           {ended(RunEnd::kFailed, "owibka sostoyaniya"),
            ended(RunEnd::kFailed, "takogo perexoda ne suwestvuet"), false},
           {ended(RunEnd::kStepLimit, nullptr),
            ended(RunEnd::kStepLimit, nullptr), true},
           {ended(RunEnd::kStepLimit, nullptr), halted("#", "done"), false},
           {halted("#", "done"), ended(RunEnd::kFailed, "owibka"), false},
       }) {
    EXPECT_EQ(row.passes, passes(c, row.run, row.reference));
  }
}

// Two machines on cases and on every input: the results come in the
// plan's order, as runMachine gives them one by one, also when the runs
// go round the window many times and when a machine has no cases.
TEST(CaseRunnerTest, ResultsInOrderPastTheWindow) {
  StateTable copy;
  loadTable(copy, 1, unit::copyRules());
  StateTable decider;
  loadTable(decider, 0, kDecider);
  std::vector<Case> cases;
  for (int i = 0; i < 700; ++i) {
    cases.push_back(caseOf("#" + std::string(static_cast<size_t>(i % 37), 'a') +
                           (i % 5 == 0 ? "b" : "") + " => halt"));
  }
  InputWords words;
  words.letters = "arlf";
  words.maxLength = 5;
  EveryInput inputs(words, 1);
  RunPlan plan;
  plan.cases = &cases;
  plan.limits.steps = 30;
  plan.machines = {{&copy, nullptr, cases.size()},
                   {&decider, nullptr, 0},
                   {&decider, &inputs, static_cast<size_t>(inputs.count())},
                   {&copy, nullptr, cases.size()}};
  for (int32_t jobs : {1, 3}) {
    unit::failOnHang([&] {
      CaseRunner runner(plan, jobs);
      size_t i = 0;
      for (const MachineCases& machine : plan.machines) {
        for (size_t k = 0; k < machine.count; ++k, ++i) {
          CaseResult result = runner.take(i);
          const Case& c = machine.inputs ? result.generated : cases[k];
          if (machine.inputs) {
            ASSERT_EQ(inputs.wordsAt(k), c.inputs.strings());
          }
          MachineRun alone = runOn(*machine.table, c.inputs.strings(), 30);
          ASSERT_EQ(alone.workTapes, result.run.workTapes) << i;
          ASSERT_EQ(alone.steps, result.run.steps) << i;
          ASSERT_EQ(passes(c, alone, MachineRun()), result.passed) << i;
        }
      }
    });
  }
}

// A runner left before its last result stops its threads.
TEST(CaseRunnerTest, LeftEarly) {
  StateTable copy;
  loadTable(copy, 1, unit::copyRules());
  std::vector<Case> cases(5000, caseOf("#abab => halt"));
  RunPlan plan;
  plan.cases = &cases;
  plan.limits.steps = 30;
  plan.machines = {{&copy, nullptr, cases.size()}};
  unit::failOnHang([&] {
    CaseRunner runner(plan, 4);
    EXPECT_TRUE(runner.take(0).passed);
  });
}

// A machine that moves its two heads right for ever on "#g", and halts at
// once on "#a".
const char kGrower[] =
    "s #,# -> # RR t\n"
    "t a,^ -> # CC end\n"
    "t g,^ -> # RR grow\n"
    "grow ^,^ -> \\0 RR grow\n";

// A run whose tapes would pass its share fails alone, out of memory:
// already with the tapes it starts with, or as they grow. Its steps and
// cells are those done; no work tapes are kept.
TEST(CaseRunnerTest, RunBeyondItsShareIsOutOfMemory) {
  StateTable table;
  loadTable(table, 1, kGrower);
  struct Row {
    const char* input;
    int64_t bytes;
    RunEnd end;
    int64_t steps;
    int64_t cells;
  };
  for (const Row& row : {
           // Two tapes of 105 bytes of storage at the start: the blank
           // work tape's first cell is there.
           Row{"#a", 209, RunEnd::kOutOfMemory, 0, 1},
           Row{"#a", 210, RunEnd::kHalted, 2, 2},
           // Each tape's storage grows by half: 105, 157, 235, 352, 528.
           // After 348 steps both hold 352 bytes; in the next the input
           // tape takes 528, and the work tape would pass 1000.
           Row{"#g", 1000, RunEnd::kOutOfMemory, 348, 349},
           Row{"#g", 1 << 20, RunEnd::kStepLimit, 100000, 100001},
       }) {
    SCOPED_TRACE(std::string(row.input) + " " + std::to_string(row.bytes));
    WordList inputs;
    inputs.add(row.input);
    CaseLimits limits;
    limits.steps = 100000;
    limits.bytes = row.bytes;
    MachineRun run = runMachine(table, inputs, limits);
    EXPECT_EQ(row.end, run.end);
    EXPECT_EQ(row.steps, run.steps);
    EXPECT_EQ(row.cells, run.space);
    EXPECT_EQ(row.end == RunEnd::kOutOfMemory ? 0u : 1u, run.workTapes.size());
    EXPECT_EQ(
        row.end == RunEnd::kHalted,
        passes(caseOf(std::string(row.input) + " => halt"), run, MachineRun()));
  }
}

// A reference that runs out of memory says nothing of a case, whatever the
// machine does; a machine out of memory fails against any reference.
TEST(CaseRunnerTest, OutOfMemoryNeverMatchesTheReference) {
  MachineRun outOfMemory;
  outOfMemory.end = RunEnd::kOutOfMemory;
  MachineRun halted;
  Case c = caseOf("#ab");
  EXPECT_FALSE(passes(c, outOfMemory, outOfMemory));
  EXPECT_FALSE(passes(c, halted, outOfMemory));
  EXPECT_FALSE(passes(c, outOfMemory, halted));
}

// Threads never outnumber the runs, nor kMostJobs whatever is asked.
TEST(CaseRunnerTest, ThreadsNeverOutnumberRunsOrTheMost) {
  StateTable table;
  loadTable(table, 1, kGrower);
  struct Row {
    size_t cases;
    int32_t jobs;
    size_t threads;
  };
  for (const Row& row : {Row{3, INT32_MAX, 3}, Row{300, INT32_MAX, 256},
                         Row{300, 257, 256}, Row{300, 2, 2}, Row{0, 4, 0}}) {
    SCOPED_TRACE(std::to_string(row.cases) + " cases, -j " +
                 std::to_string(row.jobs));
    std::vector<Case> cases(row.cases, caseOf("#a => halt"));
    RunPlan plan;
    plan.cases = &cases;
    plan.machines = {{&table, nullptr, cases.size()}};
    CaseRunner runner(plan, row.jobs);
    EXPECT_EQ(row.threads, runner.threads());
    for (size_t i = 0; i < row.cases; ++i) {
      ASSERT_TRUE(runner.take(i).passed) << "case " << i;
    }
  }
}

// An abandoned runner starts no further run, and the runs going on stop:
// its end does not wait for machines that run for ever, the reference's
// runs included.
TEST(CaseRunnerTest, AbandonedRunnerStopsItsRuns) {
  StateTable loop;
  loadTable(loop, 1, "s #,# -> # CC loop\nloop #,# -> # CC loop\n");
  std::vector<Case> cases(100, caseOf("#"));
  RunPlan plan;
  plan.cases = &cases;
  plan.reference = &loop;
  plan.machines = {{&loop, nullptr, cases.size()}};
  unit::failOnHang([&] {
    CaseRunner runner(plan, 2);
    runner.abandon();
  });
}

// waitFor gives up after its time while a run goes on, and sees a result
// that is there.
TEST(CaseRunnerTest, WaitForGivesUpOrSeesTheResult) {
  StateTable loop;
  loadTable(loop, 1, "s #,# -> # CC loop\nloop #,# -> # CC loop\n");
  StateTable copy;
  loadTable(copy, 1, unit::copyRules());
  std::vector<Case> cases = {caseOf("#ab => halt")};
  RunPlan plan;
  plan.cases = &cases;
  plan.machines = {{&copy, nullptr, 1}, {&loop, nullptr, 1}};
  unit::failOnHang([&] {
    CaseRunner runner(plan, 2);
    while (!runner.waitFor(0, std::chrono::milliseconds(10))) {
    }
    EXPECT_TRUE(runner.take(0).passed);
    EXPECT_FALSE(runner.waitFor(1, std::chrono::milliseconds(10)));
    runner.abandon();
  });
}

}  // namespace
