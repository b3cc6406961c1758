#include "app/run_sequence.h"

#include "app/step_loop.h"
#include "console/display.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"
#include "machine/engine.h"
#include "machine/rules_parser.h"
#include "platform/platform.h"

namespace {

void collectWorkTapes(Machine& machine) {
  int32_t first = machine.table.tapeCount - machine.table.workTapeCount;
  for (int32_t i = 0; i < machine.table.workTapeCount; ++i) {
    machine.output.append(machine.run.tapes[first + i]->cells);
    machine.output.append("\n");
  }
}

}  // namespace

void runTask(Machine& machine, const Text& rulesName, const Text& outputName) {
  Text content;
  if (!readWholeFile(content, rulesName)) failure::raise(failure::kCannotOpen);
  TokenReader reader(content);
  parseRules(reader, machine.table);
  prepareTable(machine.table);
  printListing(machine.table.groups);
  if (machine.table.groups.count() == 0) return;

  startRun(machine.run, machine.table);
  platform::readKey();
  machine.console.clearScreen();
  StepResult end = runStepLoop(machine);
  if (const char* message = failureMessage(end)) failure::raise(message);

  collectWorkTapes(machine);
  platform::write("\n\n __ END __");
  if (!writeWholeFile(machine.output, outputName, false)) {
    failure::raise(failure::kCannotWrite);
  }
}
