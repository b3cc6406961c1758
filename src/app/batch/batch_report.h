// The report of a batch run on standard output, through the platform's
// output calls, as the settings ask: a table (below), a JSON document
// (app/batch/json_report.h) or the CSV table of the task directories
// (app/batch/class_table.h). The results come in order, directory by
// directory; the report counts them, and with --growth keeps each
// directory's growth table (app/batch/growth.h).
//
// The table has one line per case, in case order, then the totals alone on
// the last line:
//   case 1 (line 2): PASS, 24 steps, 5 cells
//   case 2 (line 3): FAIL, 9 steps, 4 cells: expected #1100, got #1101
//     halt done
//   case 3 (line 4): FAIL, 12 steps, 3 cells: expected halt, got fail
//     owibka sostoyaniya
//   case 4 (line 5): FAIL, 10000000 steps, 2 cells: expected halt, got
//     the step limit
//   case 5 (line 6): FAIL, does not fit the task: 2 input tape words
//     before '=>', but the task has 1 input tape
//   case 6 (line 7): FAIL, 12 steps, 4 cells: the reference gives #Y halt
//     done, got #N halt done
//   case 7 (line 8): FAIL, 31000 steps, 8 cells: expected halt, got out of
//     memory
//   1 passed, 6 failed (1 hit the step limit)
// (each case on one line). What happened is written the way an expectation is:
// the work tapes without their trailing blanks and "halt" with the state the
// machine halted in, or "fail" and the failure message; or "the step limit"
// or "out of memory" (its tapes could not grow, within the case's share of
// the memory budget: the cells are those reached by then). Bytes from the cases
// file and the tapes are shown as the step view shows them. A case of --inputs
// shows its input words in place of its line, and only the failed ones are
// listed (at most kListedFailures, the rest counted) unless --all asks for
// every case; "N inputs: ..." comes first (for a task that loaded).
//
// A task that does not load prints its failure line and the line --explain
// prints, and all its cases count as failed. With several task
// directories, each one's lines come after a line "== NAME", and the
// table of the directories (app/batch/class_table.h) comes before the
// totals.
#ifndef MULTITAPE_APP_BATCH_BATCH_REPORT_H_
#define MULTITAPE_APP_BATCH_BATCH_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/batch/batch_plan.h"
#include "app/batch/batch_settings.h"
#include "app/batch/case_runner.h"
#include "app/batch/cases_file.h"
#include "app/batch/class_table.h"
#include "app/batch/growth.h"
#include "app/batch/json_report.h"

// The failed cases of --inputs listed in full without --all.
const int64_t kListedFailures = 20;

class BatchReport {
 public:
  BatchReport(const BatchSettings& settings, const BatchPlan& plan);
  BatchReport(const BatchReport&) = delete;
  BatchReport& operator=(const BatchReport&) = delete;

  // The next directory of the plan, in order: what comes before its cases
  // (a task that does not load has none).
  void beginDirectory(const BatchDirectory& d);
  // Its next case, numbered from 1.
  void add(const Case& c, const CaseResult& result);
  void endDirectory();
  // The table of the directories and the totals. Returns the exit status:
  // 0 when every case of every directory passed.
  int finish();

  // With --growth: the growth table of every directory begun, in order (no
  // rows for one that did not run), as plain data.
  const std::vector<Growth>& growths() const { return growths_; }

 private:
  bool listed(const CaseResult& result) const;
  void writeLine(const Case& c, const CaseResult& result);
  void writeCaseName(const Case& c);
  void writeExpected(const Case& c, const CaseResult& result);
  void writeGot(const MachineRun& run);
  void writeGrowth() const;

  const BatchSettings& settings_;
  const BatchPlan& plan_;
  bool several_;
  JsonReport json_;
  std::vector<DirectoryRow> rows_;
  CaseTotals totals_;  // of every directory
  const BatchDirectory* directory_ = nullptr;
  int64_t number_ = 0;           // of the directory's last case
  int64_t hidden_ = 0;           // its failed cases not listed
  std::vector<Growth> growths_;  // --growth: the last is the directory's
};

#endif  // MULTITAPE_APP_BATCH_BATCH_REPORT_H_
