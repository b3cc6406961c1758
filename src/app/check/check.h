// --check: loads the task and its rules as a run would and prints the
// listing, then warns about the mistakes that load and run without a word:
// those of the rules (app/diagnose/rule_warnings.h), a UTF-8 byte order mark at
// the start of a file read, and tapes-file words beyond the input tape count.
// Runs nothing, reads no key and writes no file.
#ifndef MULTITAPE_APP_CHECK_CHECK_H_
#define MULTITAPE_APP_CHECK_CHECK_H_

#include <optional>

#include "app/diagnose/warning_list.h"
#include "app/print/failure.h"

// What a check leaves to be printed once its Task is gone: the failure,
// or the notes (the warnings of a task that loaded are printed already).
struct CheckReport {
  std::optional<Failure> failure;  // loading's failure; empty: loaded
  WarningList warnings;
};

// Checks the task named in .\work\option.txt of the current directory;
// taskDir is the task directory as the command line named it (null: the
// current one), for an explanation. When the task loads, its listing and
// its warnings are printed here.
void checkWholeTask(const char* taskDir, CheckReport* report);

// Prints the failure line and where it comes from, the warnings and notes
// not printed yet, and when the task loaded, how many warnings there are
// ("no warnings", "1 warning", "2 warnings"). Returns the exit status: 1 after
// a failure or a warning, 0 otherwise.
int printCheckReport(CheckReport& report);

// The whole check mode: starts the platform, checks the task and prints
// the report. No key is read and no prompt printed. Returns the exit
// status as printCheckReport does (1 also when output was lost).
int checkMode(const char* taskDir);

#endif  // MULTITAPE_APP_CHECK_CHECK_H_
