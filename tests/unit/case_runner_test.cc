// The runs of a batch: one case judged against what it expects (the start
// of a failure message, the state of a halt, the reference's run), the
// steps and cells of a run counted by hand, and the runner's results in
// order across machines and past its window.
#include "app/batch/case_runner.h"

#include <gtest/gtest.h>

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
  MachineRun run = runMachine(table, {"#a"}, 100);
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
    c.inputs = {"#a"};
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
    MachineRun run = runMachine(table, {"#ab"}, row.limit);
    EXPECT_EQ(row.end, run.end);
    EXPECT_EQ(row.steps, run.steps);
    EXPECT_EQ(row.cells, run.cells);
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
    MachineRun run = runMachine(table, {row.input}, 50);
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
  MachineRun run = runMachine(table, {"#ab"}, 50);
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
  plan.stepLimit = 30;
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
            ASSERT_EQ(inputs.wordsAt(k), c.inputs);
          }
          MachineRun alone = runMachine(*machine.table, c.inputs, 30);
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
  plan.stepLimit = 30;
  plan.machines = {{&copy, nullptr, cases.size()}};
  unit::failOnHang([&] {
    CaseRunner runner(plan, 4);
    EXPECT_TRUE(runner.take(0).passed);
  });
}

}  // namespace
