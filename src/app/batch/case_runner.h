// CaseRunner: runs the cases of a batch on one state table, several at a
// time. Each case is a fresh run with its own RunState, started from its
// input tapes and blank work tapes and run without a screen until it
// halts, fails, reaches the step limit or runs out of memory: memory that
// runs out, or its share of the batch's memory budget, which its tapes'
// storage may not pass. Worker threads take the cases in order and only
// read the table; the caller takes the results in case order, on its own
// thread (the only one that writes output), and may abandon the rest.
#ifndef MULTITAPE_APP_BATCH_CASE_RUNNER_H_
#define MULTITAPE_APP_BATCH_CASE_RUNNER_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/batch/cases_file.h"
#include "machine/state_table.h"
#include "machine/tape.h"

enum class CaseOutcome {
  kUnreadable,   // the line is not a case; nothing ran
  kHalted,       // a normal halt
  kFailed,       // a failure: message
  kStepLimit,    // still running after the step limit
  kOutOfMemory,  // its tapes could not grow: memory, or its share of it
};

struct CaseResult {
  CaseOutcome outcome = CaseOutcome::kUnreadable;
  const char* message = nullptr;  // kFailed: the failure message
  int64_t steps = 0;              // steps completed
  // The work tapes without their trailing blanks, once the case ran (none
  // after kOutOfMemory).
  std::vector<std::string> workTapes;
  bool passed = false;
};

// The most cases run at a time, whatever --jobs asks for: more threads
// than that only cost memory and time.
const int32_t kMostJobs = 256;

// The threads that run `cases` cases with `jobs` (>= 1) asked for: never
// more than the cases, nor kMostJobs.
size_t threadsFor(int32_t jobs, size_t cases);

// What bounds each case.
struct CaseLimits {
  int64_t steps = INT64_MAX;  // the step limit
  // The bytes the storage of the case's tapes may take, all together: its
  // share of the memory budget.
  int64_t bytes = kUnlimitedRoom;
};

// Runs one case; the table must be prepared and its tape counts those the
// case was read for. A case that runs out of memory gives it all back
// before this returns. When `abandoned` becomes true, the run stops within
// a few million tape moves and its result means nothing.
CaseResult runCase(const StateTable& table, const Case& c,
                   const CaseLimits& limits,
                   const std::atomic<bool>* abandoned = nullptr);

class CaseRunner {
 public:
  // Starts threadsFor(jobs, cases.size()) threads that run every case. The
  // table and the cases must outlive the runner and stay unchanged.
  CaseRunner(const StateTable& table, const std::vector<Case>& cases,
             const CaseLimits& limits, int32_t jobs);
  // Waits for the threads; every case runs to its end first, unless the
  // runner was abandoned.
  ~CaseRunner();
  CaseRunner(const CaseRunner&) = delete;
  CaseRunner& operator=(const CaseRunner&) = delete;

  // The threads started.
  size_t threads() const { return threads_.size(); }
  // Whether case i has its result.
  bool done(size_t i);
  // Waits at most `most` for case i's result; whether it is there.
  bool waitFor(size_t i, std::chrono::milliseconds most);
  // The result of case i, taken once: waits until it is there.
  CaseResult take(size_t i);
  // No further case starts, and the running ones stop soon: their results
  // are not to be taken.
  void abandon() { abandoned_ = true; }

 private:
  void work();

  const StateTable& table_;
  const std::vector<Case>& cases_;
  CaseLimits limits_;
  std::atomic<bool> abandoned_{false};
  std::atomic<size_t> next_{0};  // the next case a thread takes
  std::mutex mutex_;             // guards results_ and done_
  std::condition_variable finished_;
  std::vector<CaseResult> results_;
  std::vector<char> done_;
  std::vector<std::thread> threads_;
};

#endif  // MULTITAPE_APP_BATCH_CASE_RUNNER_H_
