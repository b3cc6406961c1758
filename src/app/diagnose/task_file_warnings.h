// The warnings of --check about the task file, at its lines:
//  - items it does not give (each named), a number where a word stands
//    that is not one;
//  - words after its sixth item, which are ignored;
//  - tape counts the rules are not written for, when the rules do not fit
//    them (app/task/written_counts.h);
//  - a rules, tapes or output file outside the task directory
//    (app/task/outside_files.h).
#ifndef MULTITAPE_APP_DIAGNOSE_TASK_FILE_WARNINGS_H_
#define MULTITAPE_APP_DIAGNOSE_TASK_FILE_WARNINGS_H_

#include "app/diagnose/warning_list.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"

// Adds the warnings about the task file that files keeps (nothing when it
// was not read) to the list (CheckedFile::kTask). The task holds what
// loading read, up to where it stopped; countsInDoubt says that its rules
// were read but do not fit its tape counts (they did not parse, or left
// elements unread).
void warnAboutTaskFile(const TaskFiles& files, const Task& task,
                       bool countsInDoubt, WarningList& warnings);

#endif  // MULTITAPE_APP_DIAGNOSE_TASK_FILE_WARNINGS_H_
