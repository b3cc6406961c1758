// The table at the end of a batch of several task directories: one row per
// directory, in the given order, with its name, how many cases passed,
// failed, and (of the failed) hit the step limit, or that its task does not
// load (the failure line and the line --explain prints), and its warnings:
//   directory  passed  failed  step limit
//   alice/         22       0           0
//   dave/           0      22           0  does not load: ne verno ...
//     The task file 'task.txt' gives -1 input tapes and 1 work tape ...
//   eve/           22       0           0  1 warning
// Or as CSV (--csv, RFC 4180): a header row, then one row per directory;
// records end in CR LF, and a field holding a comma, a quote, a carriage
// return or a line feed is quoted, its quotes doubled:
//   directory,passed,failed,step_limit,failure,explanation,warnings
// The totals line ends every table report:
//   110 passed, 8 failed (2 hit the step limit)
#ifndef MULTITAPE_APP_BATCH_CLASS_TABLE_H_
#define MULTITAPE_APP_BATCH_CLASS_TABLE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/batch/batch_plan.h"

struct CaseTotals {
  int64_t passed = 0;
  int64_t failed = 0;
  int64_t stepLimit = 0;  // failed cases that hit the step limit
};

// A directory's row: its totals and what the plan knows of it.
struct DirectoryRow {
  const BatchDirectory* directory;
  CaseTotals totals;
};

// "N passed, M failed", then " (K hit the step limit)" when K > 0, and a
// line feed.
std::string totalsLine(const CaseTotals& totals);

// The table through the platform's output calls (names and what comes
// from the task's files as the user's bytes).
void printClassTable(const std::vector<DirectoryRow>& rows);
void printClassCsv(const std::vector<DirectoryRow>& rows);

// One CSV field: as it is, or quoted when it holds a comma, a quote, a
// carriage return or a line feed.
std::string csvField(const std::string& bytes);

#endif  // MULTITAPE_APP_BATCH_CLASS_TABLE_H_
