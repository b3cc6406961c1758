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

// Sets the table's tape and work tape counts and the delay, fills the run's
// tapes (input tapes, then blank work tapes) and appends the rules and output
// file names to the two empty Texts. Raises a failure message when a file
// cannot be read, a count is negative or too large, or a tape does not begin
// with '#'. Without inputTapes it stops before the tapes file: the run gets
// no tapes.
void loadTask(Machine& machine, Text& rulesName, Text& outputName,
              bool inputTapes = true);

#endif  // MULTITAPE_APP_TASK_LOADER_H_
