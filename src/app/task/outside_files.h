// Files from outside the task directory: a name that the task file gives
// (the rules, tapes or output file) and that leads out of the task
// directory, so the task is not whole without what lies elsewhere, or
// writes there. Both --check and --batch warn about it; the run still
// happens.
#ifndef MULTITAPE_APP_TASK_OUTSIDE_FILES_H_
#define MULTITAPE_APP_TASK_OUTSIDE_FILES_H_

#include "app/print/printout.h"
#include "app/task/task.h"
#include "foundation/text.h"

// How a file name leads out of the task directory.
enum class Outside {
  kNo,        // it stays inside
  kUp,        // a ".." climbs above the task directory ("..\rules.txt")
  kAbsolute,  // it begins with a slash ("\rules.txt", "/tmp/rules.txt")
  kDrive,     // it begins with a drive letter ("C:rules.txt", "c:\r.txt")
};

// Where the name, up to its first NUL, leads. Either slash separates the
// parts of a path; "." and empty parts stay where they are, and ".." goes
// up one directory: "a\..\b" stays inside, "a\..\..\b" does not.
Outside outsideTaskDirectory(const Text& name);

// "the rules file '..\r.txt' (item 1) is outside the task directory (its
// '..' leads out of it)", for a name that is outside in the given way.
void describeOutsideFile(Printout& out, TaskItem item, const Text& name,
                         Outside how);

#endif  // MULTITAPE_APP_TASK_OUTSIDE_FILES_H_
