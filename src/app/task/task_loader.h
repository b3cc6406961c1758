// Task loading, shared by every mode: the option file ".\work\option.txt"
// names the task file; the task file gives the rules file, the input tape
// count, the tapes file, the work tape count, the output file and the
// delay; the tapes file gives one word per input tape, each beginning with
// '#'; the rules file gives the rules (machine/rules_parser.h). Whatever
// cannot be loaded throws its Failure (app/print/failure.h), explained
// (app/task/task_explanations.h).
#ifndef MULTITAPE_APP_TASK_TASK_LOADER_H_
#define MULTITAPE_APP_TASK_TASK_LOADER_H_

#include <cstdint>
#include <vector>

#include "app/task/task.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "machine/rules_parser.h"

// The files of a task as they were read, for --check, which looks at more
// than loading does. Each is kept once it has been read, also when loading
// fails later.
struct TaskFiles {
  TaskFiles() = default;
  TaskFiles(const TaskFiles&) = delete;
  TaskFiles& operator=(const TaskFiles&) = delete;

  Text option;    // .\work\option.txt
  Text taskName;  // as the option file names it
  Text task;
  // Where each of the task file's six items stands in it, a number as far
  // as it was read (its sign and digits); begin == end: not there (at the
  // word that stands there instead, or at the end). Then where reading
  // stopped after the sixth.
  WordSpan items[6] = {};
  int32_t itemsEnd = -1;  // -1 until the task file is read
  Text tapesName;         // as the task file names it
  Text tapes;
  // Where the words of the input tapes end in the tapes file; -1 until
  // they are all read.
  int32_t inputTapesEnd = -1;
  // The last word of the tapes file that loading made a tape of (at the
  // end: none was left).
  WordSpan tapeWord = {0, 0};
};

// Whether loadTask reads the tapes file: a batch run brings its own input
// tapes.
enum class TapesFile { kRead, kSkip };

// Reads the task named in .\work\option.txt of the current directory into
// an empty task: the table's tape and work tape counts, the delay, the
// rules and output file names and the run's tapes (input tapes, then blank
// work tapes). Throws a Failure when a file cannot be read, a count is
// negative or too large, or a tape does not begin with '#' or is longer
// than a tape can be (kLongestTapeWord, machine/tape.h). With
// TapesFile::kSkip it stops before the tapes file: the run gets no tapes.
// Files, when given, keeps what was read.
void loadTask(Task& task, TapesFile tapesFile = TapesFile::kRead,
              TaskFiles* files = nullptr);

// For tests: the longest tapes-file word loadTask makes a tape of, in
// place of kLongestTapeWord, so that a word too long can be tried without
// gigabytes.
void setLongestTapeWord(int32_t length);

// Reads the rules file the task names into task.rulesText, parses it into the
// table, whose tape counts are set, and prepares the table for runs.
// Throws a Failure when the file cannot be read or holds a malformed rule.
// Unread tails of words go to the list when one is given (parseRules), as
// --check asks, and the parser's position to `parsed` (after a failure:
// the failing rule and word).
void loadRules(Task& task, std::vector<UnreadTail>* unread = nullptr,
               ParsePosition* parsed = nullptr);

// Reads a file of the task as loading does: through the task's reader,
// else from the disk (files/whole_file.h).
bool readTaskFile(const Task& task, Text& content, const Text& name);

#endif  // MULTITAPE_APP_TASK_TASK_LOADER_H_
