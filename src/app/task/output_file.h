// The output file of a task, written after a normal halt by every mode
// that runs the task's own tapes: the work tapes, one per line, each cell
// from the left end to the tape's last cell, every line ended by a line
// feed.
#ifndef MULTITAPE_APP_TASK_OUTPUT_FILE_H_
#define MULTITAPE_APP_TASK_OUTPUT_FILE_H_

#include "app/task/task.h"

// Writes the work tapes of task.run to the file the task file names.
// Throws the Failure failure::kCannotWrite when it cannot be written.
void writeOutputFile(const Task& task);

#endif  // MULTITAPE_APP_TASK_OUTPUT_FILE_H_
