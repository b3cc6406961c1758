// Task loading over arbitrary option, task and tapes files. The input is the
// three contents separated by lines "%%". The option file is
// work\option.txt; the task file and the tapes file are written under the
// names the option and task files give, when those names stay inside the
// private directory. An input whose loading would open a name outside it is
// skipped, so no file outside the private directory is ever read or written.
// What loading keeps of the files for --check is what was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/print/failure.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"
#include "foundation/failure.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

const char kOptionName[] = "work\\option.txt";

std::string str(const Text& text) {
  return text.hasBuffer() ? std::string(text.data(), text.length())
                          : std::string();
}

// The name as the operating system gets it: up to its first NUL.
std::string opened(const std::string& name) {
  return name.substr(0, name.find('\0'));
}

bool safeToOpen(const std::string& name) {
  std::string path = opened(name);
  return path.empty() || fuzz::isConfinedName(path);
}

// The first word of content, read as the loader reads the task file name.
std::string taskNameIn(const std::string& content) {
  Text text;
  text.appendEach(content.data(), static_cast<int32_t>(content.size()));
  TokenReader reader(text);
  Text word;
  reader.readWord(word);
  return str(word);
}

// The third item of a task file, read as the loader reads it.
std::string tapesNameIn(const std::string& content) {
  Text text;
  text.appendEach(content.data(), static_cast<int32_t>(content.size()));
  TokenReader reader(text);
  Text rules;
  Text tapes;
  int32_t count;
  reader.readWord(rules).readInt(count).readWord(tapes);
  return str(tapes);
}

void writeIfConfined(const std::string& name, const std::string& content) {
  std::string path = opened(name);
  if (fuzz::isConfinedName(path)) fuzz::writeConfinedFile(path, content);
}

// Follows the names on disk the way the loader will, so that files written
// later over earlier ones are taken into account.
bool loadingStaysInside() {
  std::string task = taskNameIn(fuzz::readConfinedFile(kOptionName));
  if (!safeToOpen(task)) return false;
  if (opened(task).empty()) return true;
  std::string tapes = tapesNameIn(fuzz::readConfinedFile(opened(task)));
  return safeToOpen(tapes);
}

bool isLoaderFailure(const char* message) {
  return message == failure::kNoOptionFile || message == failure::kNoTaskFile ||
         message == failure::kCannotOpen || message == failure::kTapeStart ||
         message == failure::kTapeCount;
}

void checkLoaded(const Task& task) {
  int32_t total = task.table.tapeCount;
  int32_t work = task.table.workTapeCount;
  fuzz::require(work >= 0 && work <= total && total <= kMaxTapes, "counts");
  fuzz::require(task.run.tapes.count() == total, "one Tape per tape");
  for (int32_t i = 0; i < total; ++i) {
    const Tape& tape = *task.run.tapes[i];
    fuzz::require(tape.head == 0 && tape.cells.length() > 0, "fresh tape");
    fuzz::require(*tape.cells.at(0) == '#', "tape begins with #");
    if (i >= total - work) continue;  // work tapes are not filled
    for (int32_t c = tape.cells.length(); c <= tape.cells.capacity(); ++c) {
      fuzz::require(*tape.cells.at(c) == '^', "blanks beyond an input tape");
    }
  }
}

// The files kept are those read, each once it was read; the words of the
// input tapes end inside the tapes file.
void checkKept(const TaskFiles& files, const std::string& option, bool loaded) {
  fuzz::require(str(files.option) == option, "the option file kept");
  if (files.task.hasBuffer()) {
    fuzz::require(
        str(files.task) == fuzz::readConfinedFile(opened(str(files.taskName))),
        "the task file kept");
  }
  fuzz::require(!loaded || (files.inputTapesEnd >= 0 &&
                            files.inputTapesEnd <= files.tapes.length()),
                "where the input tapes end");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enterPrivateDirectory();
  platform::startCapture(false, 80, 24);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::clearPrivateDirectory();
  std::string option = fuzz::takeUntil(data, size, "\n%%\n");
  std::string task = fuzz::takeUntil(data, size, "\n%%\n");
  std::string tapes(reinterpret_cast<const char*>(data), size);
  fuzz::require(fuzz::writeConfinedFile(kOptionName, option),
                "the option file cannot be written");
  std::string taskName = taskNameIn(option);
  writeIfConfined(taskName, task);
  writeIfConfined(tapesNameIn(task), tapes);
  if (!loadingStaysInside()) return 0;

  Task loaded;
  TaskFiles files;
  try {
    loadTask(loaded, TapesFile::kRead, &files);
  } catch (const Failure& failure) {
    fuzz::require(isLoaderFailure(failure.message()),
                  "unexpected failure message");
    checkKept(files, option, false);
    platform::takeCaptured();
    return 0;
  }
  checkLoaded(loaded);
  checkKept(files, option, true);
  platform::takeCaptured();
  return 0;
}
