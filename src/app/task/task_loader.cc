/*
 * Loads a task from three files in turn. The option file names the task file. The task file's six
 * items give the rules and output names, the delay, the tape counts and the tapes file, whose
 * words become the input tapes. loadRules then reads and parses the rules file on its own. Every
 * file goes through readTaskFile, so the task's reader is tried before the disk, and each failure
 * throws a Failure carrying its explanation. A given TaskFiles keeps each file's text and where
 * items and tape words stand, filled in as reading goes, so what was read is still there after a
 * failure.
 */
#include "app/task/task_loader.h"

#include <cstdint>

#include "app/print/failure.h"
#include "app/task/task_explanations.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"

namespace {

void checkCounts(int32_t inputs, int32_t work) {
  // The sum is taken in 64 bits so that two large counts cannot wrap round to a small one:
  // 2147483647 input tapes and 1 work tape give 2147483648, which is over kMaxTapes.
  int64_t total = static_cast<int64_t>(inputs) + work;
  if (inputs < 0 || work < 0 || total > kMaxTapes) {
    throw Failure(failure::kTapeCount, explainTapeCount(inputs, work));
  }
}

// The longest tapes-file word that is accepted: kLongestTapeWord unless setLongestTapeWord has
// changed it.
int32_t longestTapeWord = kLongestTapeWord;

// One input tape per word of the tapes file, made from the word where it
// stands; each must begin with '#', and a word too long for a tape is
// refused before anything is made of it. Returns where the words end.
int32_t loadInputTapes(Task& task, const Text& tapes, int32_t count,
                       const Text& tapesName, TaskFiles* files) {
  int32_t position = 0;
  for (int32_t i = 0; i < count; ++i) {
    WordSpan span =
        TokenReader::findWord(tapes.data(), tapes.length(), position);
    // Noted before any check, so after a failure tapeWord marks the word that failed.
    if (files != nullptr) files->tapeWord = span;
    const char* word = tapes.data() + span.begin;
    int32_t length = span.end - span.begin;
    // The length is checked before the Tape is made, so a word that is too long is refused without
    // building a tape of it.
    if (length > longestTapeWord) {
      throw Failure(failure::kTapeTooLong,
                    explainTapeTooLong(tapesName, i, length, longestTapeWord));
    }
    position = span.end;
    Tape* tape = new Tape(word, length);
    // The tape is pushed before its first cell is checked, so it is already in the run when the
    // failure is thrown.
    task.run.tapes.push(tape);
    if (*tape->cells.at(0) != '#') {
      // The word is copied into its own Text for the explanation; when the file had no word left
      // the copy is empty, which explainTapeStart reports as too few words.
      Text shown;
      shown.appendEach(word, length);
      throw Failure(failure::kTapeStart,
                    explainTapeStart(tapesName, count, i, shown));
    }
  }
  return position;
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
  // Each item is read between two reader positions. findWord, searching from before up to where
  // the read stopped, gives the span of what was read, which is empty when nothing of the item was
  // there. n counts the items, so the spans fill items[0] to items[5] in the order of the calls
  // below, and itemsEnd ends up after the sixth.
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

bool readTaskFile(const Task& task, Text& content, const Text& name) {
  // The task's reader is tried only for names without a refused character; when the reader is
  // absent, refuses the name or fails, the file is read from disk.
  bool refused = name.findAny(kRefusedCharacters, 7) != -1;
  if (task.reader != nullptr && !refused &&
      task.reader->read(task.reader->context, name, content)) {
    return true;
  }
  return readWholeFile(content, name);
}

void setLongestTapeWord(int32_t length) {
  longestTapeWord = length;
}

void loadTask(Task& task, TapesFile tapesFile, TaskFiles* files) {
  // Each file is read where it is kept: a tapes file of gigabytes is not
  // copied.
  Text content;
  // Without files all three references name content, so each read replaces the last. This holds
  // because the task name and the items are copied into their own Texts before the next file is
  // read.
  Text& option = files != nullptr ? files->option : content;
  Text& taskFile = files != nullptr ? files->task : content;
  Text& tapes = files != nullptr ? files->tapes : content;
  Text optionName(".\\work\\option.txt");
  if (!readTaskFile(task, option, optionName)) {
    throw Failure(failure::kNoOptionFile, explainOptionFile(task.taskDir));
  }
  TokenReader reader(option);
  Text taskName;
  reader.readWord(taskName);
  if (files != nullptr) files->taskName.assign(taskName);
  if (!readTaskFile(task, taskFile, taskName)) {
    throw Failure(failure::kNoTaskFile, explainTaskFile(taskName));
  }

  TaskItems items;
  readTaskItems(taskFile, task, items, files);
  const Text& tapesName = items.tapesName;
  int32_t inputCount = items.inputCount;
  int32_t workCount = items.workCount;
  if (files != nullptr) files->tapesName.assign(tapesName);
  // The counts are checked before the table takes them, so the table never gets a negative or
  // too-large count.
  checkCounts(inputCount, workCount);
  task.table.tapeCount = inputCount + workCount;
  task.table.workTapeCount = workCount;
  if (tapesFile == TapesFile::kSkip) return;

  if (!readTaskFile(task, tapes, tapesName)) {
    throw Failure(failure::kCannotOpen,
                  explainTaskItem(TaskItem::kTapes, tapesName));
  }
  int32_t end = loadInputTapes(task, tapes, inputCount, tapesName, files);
  // Set only after every input tape has loaded, so a failure leaves it at -1.
  if (files != nullptr) files->inputTapesEnd = end;
  // Work tapes follow the input tapes in the run.
  addWorkTapes(task.run, workCount);
}

void loadRules(Task& task, std::vector<UnreadTail>* unread,
               ParsePosition* parsed) {
  if (!readTaskFile(task, task.rulesText, task.rulesName)) {
    throw Failure(failure::kCannotOpen,
                  explainTaskItem(TaskItem::kRules, task.rulesName));
  }
  TokenReader reader(task.rulesText);
  ParsePosition here;
  // Without parsed, a local position serves; after a failure it holds the failing rule and word
  // that explainRule needs.
  ParsePosition& position = parsed != nullptr ? *parsed : here;
  if (const char* message = parseRules(reader, task.table, &position, unread)) {
    throw Failure(message, explainRule(message, task.rulesName, task.rulesText,
                                       position, task.table));
  }
  // The table is prepared only once the whole file has parsed.
  prepareTable(task.table);
}
