// The output file of a task whose run has halted: the work tapes, one per
// line, each as the run left it, written where the task file names it.
// The run mode and the debugger both write it with writeOutputFile.
#ifndef MULTITAPE_APP_TASK_TASK_OUTPUT_H_
#define MULTITAPE_APP_TASK_TASK_OUTPUT_H_

#include "app/task/task.h"

// Writes the output file of the task's run; throws the Failure
// failure::kCannotWrite when it cannot be put in place.
void writeOutputFile(const Task& task);

#endif  // MULTITAPE_APP_TASK_TASK_OUTPUT_H_
