#include "app/run_sequence.h"

#include "app/explain.h"
#include "app/step_loop.h"
#include "console/display.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"
#include "machine/engine.h"
#include "machine/rules_parser.h"
#include "platform/platform.h"

namespace {

// The output file's text: the work tapes, one per line.
void collectWorkTapes(const Machine& machine, Text& output) {
  int32_t first = machine.table.tapeCount - machine.table.workTapeCount;
  for (int32_t i = 0; i < machine.table.workTapeCount; ++i) {
    output.append(machine.run.tapes[first + i]->cells);
    output.append("\n");
  }
}

}  // namespace

void loadRules(Machine& machine, const Text& rulesName, Text& rules,
               std::vector<UnreadTail>* unread) {
  if (!readWholeFile(rules, rulesName)) {
    explainTaskItem(machine.explanation, TaskItem::kRules, rulesName);
    failure::raise(failure::kCannotOpen);
  }
  TokenReader reader(rules);
  ParsePosition position;
  try {
    parseRules(reader, machine.table, &position, unread);
  } catch (const char* message) {
    explainRule(machine.explanation, message, rulesName, rules, position,
                machine.table);
    throw;
  }
  prepareTable(machine.table);
}

namespace {

// Raises the failure a run's end stands for, if any, explained.
void raiseFailure(Machine& machine, const StepResult& end,
                  const Text& rulesName, const Text& rules) {
  if (end.outcome == StepOutcome::kStepLimit && machine.stepLimitFails) {
    explainStepLimit(machine.explanation, machine.stepLimit, machine.run);
    failure::raise(failure::kStepLimit);
  }
  if (const char* message = failureMessage(end)) {
    explainStep(machine.explanation, end, machine.table, machine.run, rulesName,
                rules);
    failure::raise(message);
  }
}

}  // namespace

void runTask(Machine& machine, const Text& rulesName, const Text& outputName) {
  Text content;
  loadRules(machine, rulesName, content);
  printListing(machine.table.groups);
  if (machine.table.groups.count() == 0) return;

  startRun(machine.run, machine.table);
  platform::readKey();
  machine.console.clearScreen();
  raiseFailure(machine, runStepLoop(machine), rulesName, content);

  Text output;
  collectWorkTapes(machine, output);
  platform::write("\n\n __ END __");
  if (!writeWholeFile(output, outputName, false)) {
    explainTaskItem(machine.explanation, TaskItem::kOutput, outputName);
    failure::raise(failure::kCannotWrite);
  }
}
