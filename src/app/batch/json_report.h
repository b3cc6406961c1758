// The JSON document of a batch (--json), written as the results come, each
// case on one line. For one task directory:
//   {
//     "failure": null,
//     "explanation": null,
//     "warnings": [],
//     "input_count": null,
//     "cases": [
//       {"case": 1, "line": 2, "passed": true, "input": ["#1011"],
//        "expected": {"kind": "tapes", "tapes": ["#1100"], "state": null},
//        "outcome": "halt", "state": "done", "steps": 9, "cells": 5,
//        "work_tapes": ["#1100"], "message": null, "error": null},
//       ...
//     ],
//     "growth": null,
//     "passed": 1,
//     "failed": 0,
//     "step_limit": 0
//   }
// "failure" and "explanation": why the task does not load (then every case
// counts as failed, and none is listed). "warnings": lines about the task
// that did not stop it. "input_count": with --inputs, the number of
// inputs; "line" is then null, and only the failed cases are listed unless
// every case is asked for. "expected" is {"kind": "tapes", "tapes": [...]
// (null for a tape not compared), "state": ...}, {"kind": "halt", "state":
// the state to halt in or null}, {"kind": "fail", "message": the start to
// match or null}, or {"kind": "reference", and what the reference did, as
// the case's own members: "outcome" ... "message"}. "outcome" is "halt",
// "fail", "step_limit", "out_of_memory" (then "work_tapes" is null), or
// "mismatch" for a case that does not fit the task (nothing ran: "state",
// "steps", "cells" and "work_tapes" are null, and "error" says why);
// "message" is the failure message after a failure or the step limit.
// "growth" (--growth): {"rows": [{"length", "inputs", "most_steps",
// "most_cells", "most_steps_input"}, ...], "steps": estimate, "cells":
// estimate}, an estimate being {"kind": "power", "exponential", "constant"
// or "too_few_lengths", "exponent", "factor", "from", "to"}.
//
// For several task directories the document is {"directories": [...],
// "passed", "failed", "step_limit"}: one object as above per directory, in
// the given order, each beginning with "directory", its name.
#ifndef MULTITAPE_APP_BATCH_JSON_REPORT_H_
#define MULTITAPE_APP_BATCH_JSON_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/batch/batch_plan.h"
#include "app/batch/case_runner.h"
#include "app/batch/cases_file.h"
#include "app/batch/class_table.h"
#include "app/batch/growth.h"

class JsonReport {
 public:
  explicit JsonReport(bool several) : several_(several) {}
  JsonReport(const JsonReport&) = delete;
  JsonReport& operator=(const JsonReport&) = delete;

  // Opens the directory's object, up to its "cases".
  void beginDirectory(const BatchDirectory& d, const BatchPlan& plan);
  void add(const Case& c, int64_t number, const CaseResult& result);
  // growth: null without --growth.
  void endDirectory(const Growth* growth, const CaseTotals& totals);
  void finish(const CaseTotals& totals);

 private:
  bool several_;
  std::string indent_;  // of the directory's members
  bool firstDirectory_ = true;
  bool firstCase_ = true;
};

// A JSON string of arbitrary bytes, quotes included: '"' and '\' escaped,
// bytes below 0x20 as \b \f \n \r \t or \u00XX, 0x7F and every byte from
// 0x80 as \u00XX. So the document is ASCII, hence valid UTF-8, whatever
// the bytes, and each character of the string stands for one byte: its
// code is the byte's value.
std::string jsonString(const char* bytes, size_t n);
std::string jsonString(const std::string& bytes);

#endif  // MULTITAPE_APP_BATCH_JSON_REPORT_H_
