// The warnings a batch prints about a task that still runs: each file the
// task file names outside the task directory (app/task/outside_files.h),
// which a student's task may use to read another student's files. One
// line each, as --check words it:
//   task.txt:1: warning: the rules file '..\alice\rules.txt' (item 1) is
//   outside the task directory (its '..' leads out of it): keep every file
//   of the task in the task directory.
#ifndef MULTITAPE_APP_BATCH_OUTSIDE_WARNINGS_H_
#define MULTITAPE_APP_BATCH_OUTSIDE_WARNINGS_H_

#include <vector>

#include "app/print/printout.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"

// The lines, each ending in a line feed, in the order of the task file's
// items; none before the task file is read. The names are those the task
// file gives (task, as far as loadTask got, and files).
std::vector<Printout> outsideFileWarnings(const TaskFiles& files,
                                          const Task& task);

#endif  // MULTITAPE_APP_BATCH_OUTSIDE_WARNINGS_H_
