// What --explain says about a failure of loading: one English line, ending
// in a line feed, that says where the failure comes from. The loader makes
// each Failure (app/print/failure.h) with one of these; names and words
// from the user's files are quoted (app/print/quoting.h).
#ifndef MULTITAPE_APP_TASK_TASK_EXPLANATIONS_H_
#define MULTITAPE_APP_TASK_TASK_EXPLANATIONS_H_

#include <cstdint>

#include "app/print/printout.h"
#include "app/task/task.h"
#include "foundation/text.h"
#include "machine/rules_parser.h"
#include "machine/state_table.h"

// .\work\option.txt cannot be opened; taskDir is the task directory as the
// command line named it, or null for the current one.
Printout explainOptionFile(const char* taskDir);
// The task file, named by the option file, cannot be opened.
Printout explainTaskFile(const Text& name);
// A file the task file names cannot be opened (the output file: written).
Printout explainTaskItem(TaskItem item, const Text& name);
// The task file's tape counts, as read.
Printout explainTapeCount(int32_t inputs, int32_t work);
// Input tape `tape` is `word` (empty when the tapes file has no more words)
// and does not begin with '#'.
Printout explainTapeStart(const Text& tapesName, int32_t inputs, int32_t tape,
                          const Text& word);
// Input tape `tape`, `length` bytes long, is longer than `longest`, the
// most a tape can start with.
Printout explainTapeTooLong(const Text& tapesName, int32_t tape, int32_t length,
                            int32_t longest);
// A rule of the rules file `rules` failed to parse with `message`; the
// position is the parser's at the failure.
Printout explainRule(const char* message, const Text& rulesName,
                     const Text& rules, const ParsePosition& position,
                     const StateTable& table);

#endif  // MULTITAPE_APP_TASK_TASK_EXPLANATIONS_H_
