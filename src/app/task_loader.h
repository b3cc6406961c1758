// Task loading: the option file ".\work\option.txt" names the task file; the
// task file gives the rules file, the input tape count, the tapes file, the
// work tape count, the output file and the delay; the tapes file gives one
// word per input tape, each beginning with '#'. A run uses all of it; a
// batch run (app/batch.h) only the counts and the rules.
#ifndef MULTITAPE_APP_TASK_LOADER_H_
#define MULTITAPE_APP_TASK_LOADER_H_

#include <cstdint>

#include "app/machine.h"
#include "foundation/text.h"
#include "machine/state_table.h"

// The largest number of tapes: tape i is drawn on row 3 + 2i, which must
// stay a console coordinate.
const int32_t kMaxTapes = 16383;

// The six items of the task file, in their order there.
struct TaskItems {
  TaskItems() = default;
  TaskItems(const TaskItems&) = delete;
  TaskItems& operator=(const TaskItems&) = delete;

  Text rulesName;
  int32_t inputCount = 0;
  Text tapesName;
  int32_t workCount = 0;
  Text outputName;
  int32_t delayMs = 0;
};

// Reads the option file and the six items of the task file it names into
// an empty TaskItems. Raises a failure message when either file cannot be
// read, or a count is negative or the tapes are too many.
void readTaskItems(TaskItems& items);

// Reads and parses the rules file into the table, whose tape counts are
// set, and prepares it for runs. Raises a failure message when the file
// cannot be read or holds a malformed rule.
void loadRules(StateTable& table, const Text& rulesName);

// Sets the table's tape and work tape counts and the delay, fills the run's
// tapes (input tapes, then blank work tapes) and appends the rules and output
// file names to the two empty Texts. Raises a failure message when a file
// cannot be read, a count is negative or too large, or a tape does not begin
// with '#'.
void loadTask(Machine& machine, Text& rulesName, Text& outputName);

#endif  // MULTITAPE_APP_TASK_LOADER_H_
