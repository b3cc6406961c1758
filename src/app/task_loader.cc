#include "app/task_loader.h"

#include <cstdint>
#include <memory>

#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"

namespace {

void checkCounts(int32_t inputs, int32_t work) {
  int64_t total = static_cast<int64_t>(inputs) + work;
  if (inputs < 0 || work < 0 || total > kMaxTapes) {
    failure::raise(failure::kTapeCount);
  }
}

void loadInputTapes(Machine& machine, TokenReader& reader) {
  for (int32_t i = 0; i < machine.tapeCount; ++i) {
    std::unique_ptr<Tape> tape(new Tape());
    tape->cells.setLength(0);
    reader.readWord(tape->cells);
    tape->cells.fillToCapacity('^');
    if (*tape->cells.at(0) != '#') failure::raise(failure::kTapeStart);
    machine.tapes.push(tape.release());
  }
}

}  // namespace

void loadTask(Machine& machine, Text& rulesName, Text& outputName) {
  Text content;
  Text optionName(".\\work\\option.txt");
  if (!readWholeFile(content, optionName)) {
    failure::raise(failure::kNoOptionFile);
  }
  TokenReader reader(content);
  Text taskName;
  reader.readWord(taskName);
  if (!readWholeFile(content, taskName)) failure::raise(failure::kNoTaskFile);
  reader.setSource(content);

  Text tapesName;
  reader.readWord(rulesName);
  reader.readInt(machine.tapeCount);
  reader.readWord(tapesName);
  reader.readInt(machine.workTapeCount);
  reader.readWord(outputName);
  reader.readInt(machine.delayMs);
  checkCounts(machine.tapeCount, machine.workTapeCount);

  if (!readWholeFile(content, tapesName)) failure::raise(failure::kCannotOpen);
  reader.setSource(content);
  loadInputTapes(machine, reader);
  machine.tapeCount += machine.workTapeCount;
  for (int32_t j = 0; j < machine.workTapeCount; ++j) {
    machine.tapes.push(new Tape());
  }
}
