// CaseRunner: runs the cases of a batch on one state table, several at a
// time. Each case is a fresh run with its own RunState, started from its
// input tapes and blank work tapes and run without a screen until it
// halts, fails or reaches the step limit. Worker threads take the cases in
// order and only read the table; the caller takes the results in case
// order, on its own thread (the only one that writes output).
#ifndef MULTITAPE_APP_BATCH_CASE_RUNNER_H_
#define MULTITAPE_APP_BATCH_CASE_RUNNER_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/batch/cases_file.h"
#include "machine/state_table.h"

enum class CaseOutcome {
  kUnreadable,  // the line is not a case; nothing ran
  kHalted,      // a normal halt
  kFailed,      // a failure: message
  kStepLimit,   // still running after the step limit
};

struct CaseResult {
  CaseOutcome outcome = CaseOutcome::kUnreadable;
  const char* message = nullptr;  // kFailed: the failure message
  int64_t steps = 0;              // steps completed
  // The work tapes without their trailing blanks, once the case ran.
  std::vector<std::string> workTapes;
  bool passed = false;
};

// Runs one case; the table must be prepared and its tape counts those the
// case was read for.
CaseResult runCase(const StateTable& table, const Case& c, int64_t stepLimit);

class CaseRunner {
 public:
  // Starts min(jobs, cases.size()) threads (jobs >= 1) that run every case.
  // The table and the cases must outlive the runner and stay unchanged.
  CaseRunner(const StateTable& table, const std::vector<Case>& cases,
             int64_t stepLimit, int32_t jobs);
  // Waits for the threads; every case runs to its end first.
  ~CaseRunner();
  CaseRunner(const CaseRunner&) = delete;
  CaseRunner& operator=(const CaseRunner&) = delete;

  // Whether case i has its result.
  bool done(size_t i);
  // The result of case i, taken once: waits until it is there.
  CaseResult take(size_t i);

 private:
  void work();

  const StateTable& table_;
  const std::vector<Case>& cases_;
  int64_t stepLimit_;
  std::atomic<size_t> next_{0};  // the next case a thread takes
  std::mutex mutex_;             // guards results_ and done_
  std::condition_variable finished_;
  std::vector<CaseResult> results_;
  std::vector<char> done_;
  std::vector<std::thread> threads_;
};

#endif  // MULTITAPE_APP_BATCH_CASE_RUNNER_H_
