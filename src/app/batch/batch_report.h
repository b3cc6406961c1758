// The report of a batch run on standard output, through the platform's
// output calls. As a table: one line per case, in case order, then the
// totals alone on the last line:
//   case 1 (line 2): PASS, 24 steps
//   case 2 (line 3): FAIL, 9 steps: expected #1100, got #1101
//   case 3 (line 4): FAIL, 12 steps: expected halt, got fail owibka sostoyaniya
//   case 4 (line 5): FAIL, 10000000 steps: expected halt, got the step limit
//   case 5 (line 6): FAIL, cannot be read: no '=>' after the input tapes
//   case 6 (line 7): FAIL, 31000 steps: expected halt, got out of memory
//   1 passed, 5 failed
// What happened is written the way an expectation is: the work tapes
// without their trailing blanks ("halt" without work tapes), or "fail" and
// the failure message; or "the step limit" or "out of memory". Bytes from the
// cases file and the tapes are shown as the step view shows them.
//
// Or as one JSON document (see jsonString for the strings):
//   {
//     "failure": null,
//     "cases": [
//       {"case": 1, "line": 2, "passed": true, "input": ["#1011"],
//        "expected": {"kind": "tapes", "tapes": ["#1100"]},
//        "outcome": "halt", "steps": 24, "work_tapes": ["#1100"],
//        "message": null, "error": null},
//       ...
//     ],
//     "passed": 1,
//     "failed": 4
//   }
// with each case on one line. "expected" is {"kind": "tapes", "tapes":
// [...]} (null for a tape not compared), {"kind": "halt"} or {"kind":
// "fail", "message": the start to match or null}. "outcome" is "halt",
// "fail", "step_limit", "out_of_memory" or "unreadable"; "message" the
// failure message (after a failure or the step limit); "error" why a line
// is not a case. For a line that is not a case "input", "expected",
// "steps" and "work_tapes" are null; after "out_of_memory" "work_tapes"
// is null.
#ifndef MULTITAPE_APP_BATCH_BATCH_REPORT_H_
#define MULTITAPE_APP_BATCH_BATCH_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/batch/case_runner.h"
#include "app/batch/cases_file.h"
#include "app/print/failure.h"

// The task did not load, and the report is this alone: the failure line as
// a run prints it, or a JSON document with the message as "failure" and no
// cases.
void reportLoadFailure(const Failure& failure, bool json);

class BatchReport {
 public:
  BatchReport(bool json, int32_t workCount)
      : json_(json), workTapeCount_(workCount) {}
  BatchReport(const BatchReport&) = delete;
  BatchReport& operator=(const BatchReport&) = delete;

  // The next case, numbered from 1.
  void add(const Case& c, const CaseResult& result);
  // The totals. Returns the exit status: 0 when every case passed.
  int finish();

 private:
  void writeLine(const Case& c, const CaseResult& result);
  void writeJson(const Case& c, const CaseResult& result);
  void writeExpected(const Case& c);
  void writeGot(const CaseResult& result);

  bool json_;
  int32_t workTapeCount_;
  int32_t number_ = 0;
  int32_t passed_ = 0;
  int32_t failed_ = 0;
};

// A JSON string of arbitrary bytes, quotes included: '"' and '\' escaped,
// bytes below 0x20 as \b \f \n \r \t or \u00XX, 0x7F and every byte from
// 0x80 as \u00XX. So the document is ASCII, hence valid UTF-8, whatever
// the bytes, and each character of the string stands for one byte: its
// code is the byte's value.
std::string jsonString(const char* bytes, size_t n);
std::string jsonString(const std::string& bytes);

#endif  // MULTITAPE_APP_BATCH_BATCH_REPORT_H_
