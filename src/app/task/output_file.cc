/*
 * Gathers the work tapes, the last workTapeCount of the run's tapes, into one text with a line
 * feed after each, and writes it to task.outputName, throwing kCannotWrite with an explanation
 * when the write fails.
 */
#include "app/task/output_file.h"

#include "app/print/failure.h"
#include "app/task/task_explanations.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/text.h"

void writeOutputFile(const Task& task) {
  Text output;
  int32_t first = task.table.tapeCount - task.table.workTapeCount;
  for (int32_t i = 0; i < task.table.workTapeCount; ++i) {
    output.append(task.run.tapes[first + i]->cells);
    output.append("\n");
  }
  if (!writeWholeFile(output, task.outputName, false)) {
    throw Failure(failure::kCannotWrite,
                  explainTaskItem(TaskItem::kOutput, task.outputName));
  }
}
