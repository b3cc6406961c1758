#include "app/task_loader.h"

#include <cstdint>

#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"
#include "machine/rules_parser.h"

namespace {

void checkCounts(int32_t inputs, int32_t work) {
  int64_t total = static_cast<int64_t>(inputs) + work;
  if (inputs < 0 || work < 0 || total > kMaxTapes) {
    failure::raise(failure::kTapeCount);
  }
}

// One input tape per word of the tapes file; each must begin with '#'.
void loadInputTapes(RunState& run, TokenReader& reader, int32_t count) {
  Text word;
  for (int32_t i = 0; i < count; ++i) {
    word.setLength(0);
    reader.readWord(word);
    Tape* tape = new Tape(word);
    run.tapes.push(tape);
    if (*tape->cells.at(0) != '#') failure::raise(failure::kTapeStart);
  }
}

}  // namespace

void loadTask(Machine& machine, Text& rulesName, Text& outputName,
              bool inputTapes) {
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
  int32_t inputCount;
  int32_t workCount;
  reader.readWord(rulesName);
  reader.readInt(inputCount);
  reader.readWord(tapesName);
  reader.readInt(workCount);
  reader.readWord(outputName);
  reader.readInt(machine.delayMs);
  checkCounts(inputCount, workCount);
  machine.table.tapeCount = inputCount + workCount;
  machine.table.workTapeCount = workCount;
  if (!inputTapes) return;

  if (!readWholeFile(content, tapesName)) failure::raise(failure::kCannotOpen);
  reader.setSource(content);
  loadInputTapes(machine.run, reader, inputCount);
  addWorkTapes(machine.run, workCount);
}

void loadRules(StateTable& table, const Text& rulesName) {
  Text content;
  if (!readWholeFile(content, rulesName)) failure::raise(failure::kCannotOpen);
  TokenReader reader(content);
  parseRules(reader, table);
  prepareTable(table);
}
