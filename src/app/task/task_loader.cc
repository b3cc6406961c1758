#include "app/task/task_loader.h"

#include <cstdint>

#include "app/print/failure.h"
#include "app/task/task_explanations.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"

namespace {

void checkCounts(int32_t inputs, int32_t work) {
  int64_t total = static_cast<int64_t>(inputs) + work;
  if (inputs < 0 || work < 0 || total > kMaxTapes) {
    throw Failure(failure::kTapeCount, explainTapeCount(inputs, work));
  }
}

// One input tape per word of the tapes file; each must begin with '#'.
void loadInputTapes(Task& task, TokenReader& reader, int32_t count,
                    const Text& tapesName) {
  Text word;
  for (int32_t i = 0; i < count; ++i) {
    word.setLength(0);
    reader.readWord(word);
    Tape* tape = new Tape(word);
    task.run.tapes.push(tape);
    if (*tape->cells.at(0) != '#') {
      throw Failure(failure::kTapeStart,
                    explainTapeStart(tapesName, count, i, word));
    }
  }
}

// What the task file gives besides what the Task keeps.
struct TaskItems {
  Text tapesName;
  int32_t inputCount = 0;
  int32_t workCount = 0;
};

// Reads the six items of the task file; files, when given, notes where
// each stands.
void readTaskItems(const Text& content, Task& task, TaskItems& items,
                   TaskFiles* files) {
  TokenReader reader(content);
  int32_t n = 0;
  auto item = [&](auto read) {
    int32_t before = reader.position();
    read();
    if (files == nullptr) return;
    files->items[n++] =
        TokenReader::findWord(content.data(), reader.position(), before);
    files->itemsEnd = reader.position();
  };
  item([&] { reader.readWord(task.rulesName); });
  item([&] { reader.readInt(items.inputCount); });
  item([&] { reader.readWord(items.tapesName); });
  item([&] { reader.readInt(items.workCount); });
  item([&] { reader.readWord(task.outputName); });
  item([&] { reader.readInt(task.delayMs); });
}

}  // namespace

void loadTask(Task& task, TapesFile tapesFile, TaskFiles* files) {
  Text content;
  Text optionName(".\\work\\option.txt");
  if (!readWholeFile(content, optionName)) {
    throw Failure(failure::kNoOptionFile, explainOptionFile(task.taskDir));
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

  TaskItems items;
  readTaskItems(content, task, items, files);
  const Text& tapesName = items.tapesName;
  int32_t inputCount = items.inputCount;
  int32_t workCount = items.workCount;
  if (files != nullptr) files->tapesName.assign(tapesName);
  checkCounts(inputCount, workCount);
  task.table.tapeCount = inputCount + workCount;
  task.table.workTapeCount = workCount;
  if (tapesFile == TapesFile::kSkip) return;

  if (!readWholeFile(content, tapesName)) {
    throw Failure(failure::kCannotOpen,
                  explainTaskItem(TaskItem::kTapes, tapesName));
  }
  if (files != nullptr) files->tapes.assign(content);
  reader.setSource(content);
  loadInputTapes(task, reader, inputCount, tapesName);
  if (files != nullptr) files->inputTapesEnd = reader.position();
  addWorkTapes(task.run, workCount);
}

void loadRules(Task& task, std::vector<UnreadTail>* unread) {
  if (!readWholeFile(task.rules, task.rulesName)) {
    throw Failure(failure::kCannotOpen,
                  explainTaskItem(TaskItem::kRules, task.rulesName));
  }
  TokenReader reader(task.rules);
  ParsePosition position;
  if (const char* message = parseRules(reader, task.table, &position, unread)) {
    throw Failure(message, explainRule(message, task.rulesName, task.rules,
                                       position, task.table));
  }
  prepareTable(task.table);
}
