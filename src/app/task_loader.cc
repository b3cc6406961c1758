/*
 * Loads a task into a Machine from the option file, the task file and the tapes file, in that
 * order. One Text and one TokenReader are reused for all three: each read replaces content, and
 * setSource points the reader at it anew. The rules and output names go into the caller's Texts.
 * With TaskFiles given, each file's text is copied out before the next read replaces it. Each
 * failure throws a Failure with its explanation.
 */
#include "app/task_loader.h"

#include <cstdint>

#include "app/explain.h"
#include "app/failure.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"

namespace {

void checkCounts(int32_t inputs, int32_t work) {
  // Summed in 64 bits so that two large counts cannot wrap round to a total under kMaxTapes.
  int64_t total = static_cast<int64_t>(inputs) + work;
  if (inputs < 0 || work < 0 || total > kMaxTapes) {
    throw Failure(failure::kTapeCount, explainTapeCount(inputs, work));
  }
}

// One input tape per word of the tapes file; each must begin with '#'.
void loadInputTapes(Machine& machine, TokenReader& reader, int32_t count,
                    const Text& tapesName) {
  Text word;
  for (int32_t i = 0; i < count; ++i) {
    // The word is emptied each time because readWord appends to it; without this, tape i would
    // also hold the words of every earlier tape.
    word.setLength(0);
    reader.readWord(word);
    Tape* tape = new Tape(word);
    machine.run.tapes.push(tape);
    // The tape is pushed before the check, so the run already holds it when the failure is thrown.
    if (*tape->cells.at(0) != '#') {
      throw Failure(failure::kTapeStart,
                    explainTapeStart(tapesName, count, i, word));
    }
  }
}

}  // namespace

void loadTask(Machine& machine, Text& rulesName, Text& outputName,
              TapesFile tapesFile, TaskFiles* files) {
  Text content;
  Text optionName(".\\work\\option.txt");
  if (!readWholeFile(content, optionName)) {
    throw Failure(failure::kNoOptionFile, explainOptionFile(machine.taskDir));
  }
  if (files != nullptr) files->option.assign(content);
  TokenReader reader(content);
  Text taskName;
  reader.readWord(taskName);
  if (files != nullptr) files->taskName.assign(taskName);
  if (!readWholeFile(content, taskName)) {
    throw Failure(failure::kNoTaskFile, explainTaskFile(taskName));
  }
  if (files != nullptr) files->task.assign(content);
  // The six items must be read from the task file's text, so the reader is pointed at the new
  // content; its old position belonged to the option file.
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
  checkCounts(inputCount, workCount);
  machine.table.tapeCount = inputCount + workCount;
  machine.table.workTapeCount = workCount;
  if (tapesFile == TapesFile::kSkip) return;

  if (!readWholeFile(content, tapesName)) {
    throw Failure(failure::kCannotOpen,
                  explainTaskItem(TaskItem::kTapes, tapesName));
  }
  if (files != nullptr) files->tapes.assign(content);
  reader.setSource(content);
  loadInputTapes(machine, reader, inputCount, tapesName);
  // Where the input tape words end, taken from the reader after the last one was read.
  if (files != nullptr) files->tapesUsed = reader.position();
  addWorkTapes(machine.run, workCount);
}
