/*
 * Loads the rules file into a Machine's table, prints the listing, runs the step loop and writes
 * the work tapes to the output file. loadRules throws a Failure with an explanation when the file
 * cannot be read or parseRules reports a message. runTask keeps the rules bytes in content for the
 * whole run, so a failing step's explanation can still cite them. throwIfFailed turns the loop's
 * end into a Failure before anything is written, so the output file is written only when the run
 * ends without a failure.
 */
#include "app/run_sequence.h"

#include "app/explain.h"
#include "app/failure.h"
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
  // The work tapes are the last workTapeCount tapes: with 5 tapes of which 2 are work tapes, first
  // is 3 and tapes 3 and 4 are written.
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
    throw Failure(failure::kCannotOpen,
                  explainTaskItem(TaskItem::kRules, rulesName));
  }
  TokenReader reader(rules);
  ParsePosition position;
  // A non-null message means the parse failed; position, as parseRules leaves it, goes to
  // explainRule to point at the rule.
  if (const char* message =
          parseRules(reader, machine.table, &position, unread)) {
    throw Failure(message, explainRule(message, rulesName, rules, position,
                                       machine.table));
  }
  // The table is prepared only after a parse without a message.
  prepareTable(machine.table);
}

namespace {

// Throws the Failure a run's end stands for, if any.
void throwIfFailed(Machine& machine, const StepResult& end,
                   const Text& rulesName, const Text& rules) {
  // The step limit counts as a failure only with stepLimitFails; otherwise this end is left to
  // failureMessage.
  if (end.outcome == StepOutcome::kStepLimit && machine.stepLimitFails) {
    throw Failure(failure::kStepLimit,
                  explainStepLimit(machine.stepLimit, machine.run));
  }
  if (const char* message = failureMessage(end)) {
    throw Failure(message, explainStep(end, machine.table, machine.run,
                                       rulesName, rules));
  }
}

}  // namespace

void runTask(Machine& machine, const Text& rulesName, const Text& outputName) {
  Text content;
  loadRules(machine, rulesName, content);
  printListing(machine.table.groups);
  // With no rule groups the run never starts: no key wait, no step and no output file.
  if (machine.table.groups.count() == 0) return;

  startRun(machine.run, machine.table);
  // Waits for any key after the listing; which key is pressed does not matter.
  platform::readKey();
  machine.console.clearScreen();
  throwIfFailed(machine, runStepLoop(machine), rulesName, content);

  Text output;
  collectWorkTapes(machine, output);
  platform::write("\n\n __ END __");
  // The end banner is printed first, so it shows even when writing the output file then fails.
  if (!writeWholeFile(output, outputName, false)) {
    throw Failure(failure::kCannotWrite,
                  explainTaskItem(TaskItem::kOutput, outputName));
  }
}
