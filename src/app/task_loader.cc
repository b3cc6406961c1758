#include "app/task_loader.h"

#include <cstdint>

#include "app/explain.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"

namespace {

void checkCounts(Machine& machine, int32_t inputs, int32_t work) {
  int64_t total = static_cast<int64_t>(inputs) + work;
  if (inputs < 0 || work < 0 || total > kMaxTapes) {
    explainTapeCount(machine.explanation, inputs, work);
    failure::raise(failure::kTapeCount);
  }
}

// One input tape per word of the tapes file; each must begin with '#'.
void loadInputTapes(Machine& machine, TokenReader& reader, int32_t count,
                    const Text& tapesName) {
  Text word;
  for (int32_t i = 0; i < count; ++i) {
    word.setLength(0);
    reader.readWord(word);
    Tape* tape = new Tape(word);
    machine.run.tapes.push(tape);
    if (*tape->cells.at(0) != '#') {
      explainTapeStart(machine.explanation, tapesName, count, i, word);
      failure::raise(failure::kTapeStart);
    }
  }
}

}  // namespace

void loadTask(Machine& machine, Text& rulesName, Text& outputName,
              TapesFile tapesFile, TaskFiles* files) {
  Text content;
  Text optionName(".\\work\\option.txt");
  if (!readWholeFile(content, optionName)) {
    explainOptionFile(machine.explanation, machine.taskDir);
    failure::raise(failure::kNoOptionFile);
  }
  if (files != nullptr) files->option.assign(content);
  TokenReader reader(content);
  Text taskName;
  reader.readWord(taskName);
  if (files != nullptr) files->taskName.assign(taskName);
  if (!readWholeFile(content, taskName)) {
    explainTaskFile(machine.explanation, taskName);
    failure::raise(failure::kNoTaskFile);
  }
  if (files != nullptr) files->task.assign(content);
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
  if (files != nullptr) files->tapesName.assign(tapesName);
  checkCounts(machine, inputCount, workCount);
  machine.table.tapeCount = inputCount + workCount;
  machine.table.workTapeCount = workCount;
  if (tapesFile == TapesFile::kSkip) return;

  if (!readWholeFile(content, tapesName)) {
    explainTaskItem(machine.explanation, TaskItem::kTapes, tapesName);
    failure::raise(failure::kCannotOpen);
  }
  if (files != nullptr) files->tapes.assign(content);
  reader.setSource(content);
  loadInputTapes(machine, reader, inputCount, tapesName);
  if (files != nullptr) files->tapesUsed = reader.position();
  addWorkTapes(machine.run, workCount);
}
