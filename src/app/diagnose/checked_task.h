// A task loaded to be checked, not run: what --check and the language
// server (app/lsp) both look at. Loading keeps every file it read and the
// unread tails of the rules' words, and a failure does not end the check:
// the warnings about the files read before it (a byte order mark, the
// task file's own mistakes) are often its cause. Once the task loaded,
// the warnings and notes about the tapes file and the rules follow
// (app/diagnose/rule_warnings.h, rule_notes.h, task_file_warnings.h).
#ifndef MULTITAPE_APP_DIAGNOSE_CHECKED_TASK_H_
#define MULTITAPE_APP_DIAGNOSE_CHECKED_TASK_H_

#include <optional>
#include <vector>

#include "app/diagnose/warning_list.h"
#include "app/print/failure.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"
#include "app/task/written_counts.h"
#include "machine/rules_parser.h"

struct CheckedTask {
  CheckedTask() = default;
  CheckedTask(const CheckedTask&) = delete;
  CheckedTask& operator=(const CheckedTask&) = delete;

  Task task;
  TaskFiles files;
  std::vector<UnreadTail> unread;
  std::optional<Failure> failure;  // loading's failure; empty: loaded
  bool taskRead = false;           // loadTask ended well: on to the rules
  ParsePosition parsed;            // where the rules' parse stopped
  // Checked without a task (the language server's rules file of no task
  // directory): the tape counts come from the first rule, and no input
  // is known.
  bool alone = false;
};

// Loads the task of the current directory (.\work\option.txt) into an
// empty checked task as a run would, its rules too, and adds the warnings
// that do not wait for the rules: a byte order mark at the start of each
// file read, and the task file's mistakes (also when loading failed).
void loadCheckedTask(CheckedTask& checked, WarningList& warnings);

// Loads a rules file named `rulesName` without a task, with the tape
// counts its first rule gives (app/task/written_counts.h): false, with
// nothing loaded, when that rule gives none. A byte order mark is warned
// about.
bool loadRulesAlone(CheckedTask& checked, const Text& rulesName,
                    WarningList& warnings);

// After a load without failure: the tapes file's words beyond the input
// tapes, the rules' warnings (with streamRules, printed as they are found,
// app/diagnose/warning_list.h) and the notes.
void warnAboutLoadedTask(const CheckedTask& checked, WarningList& warnings,
                         bool streamRules);

// Where in the files a loading failure stands: the file and the bytes of
// the word that caused it (a rule's word, a tape's word, an item of the
// task file or the option file's word). False when it stands in none of
// them (the option file could not be read).
bool placeOfFailure(const CheckedTask& checked, CheckedFile* file,
                    WordSpan* word);

#endif  // MULTITAPE_APP_DIAGNOSE_CHECKED_TASK_H_
