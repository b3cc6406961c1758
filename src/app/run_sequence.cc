#include "app/run_sequence.h"

#include "console/display.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"
#include "machine/engine.h"
#include "machine/rules_parser.h"
#include "platform/platform.h"

namespace {

void collectWorkTapes(Machine& machine) {
  int32_t first = machine.tapeCount - machine.workTapeCount;
  for (int32_t i = 0; i < machine.workTapeCount; ++i) {
    machine.output.append(machine.tapes[first + i]->cells);
    machine.output.append("\n");
  }
}

}  // namespace

void runTask(Machine& machine, const Text& rulesName, const Text& outputName) {
  Text content;
  if (!readWholeFile(content, rulesName)) failure::raise(failure::kCannotOpen);
  TokenReader reader(content);
  parseRules(reader, machine.groups, machine.tapeCount, machine.workTapeCount);
  prepareTable(machine.groups);
  printListing(machine.groups);
  if (machine.groups.count() == 0) return;

  machine.currentGroup = 0;
  machine.currentState = &machine.groups[0]->name;
  for (int32_t i = 0; i < machine.tapeCount; ++i) {
    machine.currentSymbols.appendChar('#');
  }
  platform::readKey();
  machine.console.clearScreen();
  run(machine);

  collectWorkTapes(machine);
  platform::write("\n\n __ END __");
  if (!writeWholeFile(machine.output, outputName, false)) {
    failure::raise(failure::kCannotWrite);
  }
}
