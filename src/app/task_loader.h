// Task loading: the option file ".\work\option.txt" names the task file; the
// task file gives the rules file, the input tape count, the tapes file, the
// work tape count, the output file and the delay; the tapes file gives one
// word per input tape, each beginning with '#'. A batch run (app/batch.h)
// loads the same task without its tapes file.
#ifndef MULTITAPE_APP_TASK_LOADER_H_
#define MULTITAPE_APP_TASK_LOADER_H_

#include "app/machine.h"
#include "foundation/text.h"
#include "machine/state_table.h"

// The largest number of tapes: tape i is drawn on row 3 + 2i, which must
// stay a console coordinate.
const int32_t kMaxTapes = 16383;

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
  Text tapesName;  // as the task file names it
  Text tapes;
  // Where the words of the input tapes end in the tapes file; -1 until
  // they are all read.
  int32_t tapesUsed = -1;
};

// Whether loadTask reads the tapes file: a batch run brings its own input
// tapes.
enum class TapesFile { kRead, kSkip };

// Sets the table's tape and work tape counts and the delay, fills the run's
// tapes (input tapes, then blank work tapes) and appends the rules and output
// file names to the two empty Texts. Throws a Failure when a file cannot be
// read, a count is negative or too large, or a tape does not begin
// with '#'. With TapesFile::kSkip it stops before the tapes file: the run
// gets no tapes. Files, when given, keeps what was read.
void loadTask(Machine& machine, Text& rulesName, Text& outputName,
              TapesFile tapesFile = TapesFile::kRead,
              TaskFiles* files = nullptr);

#endif  // MULTITAPE_APP_TASK_LOADER_H_
