// CaseRunner: runs the cases of a batch, several at a time: every case on
// every machine (the task directories' state tables), each case a fresh run
// with its own RunState, started from its input tapes and blank work tapes
// and run without a screen until it halts, fails, reaches the step limit or
// runs out of memory: memory that runs out, or its share of the batch's
// memory budget, which its tapes' storage may not pass. With a reference
// machine, a case that expects what the reference does runs on it too, on
// the same thread and within the same limits. Worker threads take the runs
// in order and only read the tables; the caller takes the results in
// order, on its own thread (the only one that writes output), and may
// abandon the rest. The threads run at most a fixed number of results
// ahead of the caller, so a batch of millions of inputs holds only a
// window of them.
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
#include "app/batch/every_input.h"
#include "machine/state_table.h"
#include "machine/tape.h"

// How a run ended.
enum class RunEnd {
  kHalted,       // a normal halt
  kFailed,       // a failure: message
  kStepLimit,    // still running after the step limit
  kOutOfMemory,  // its tapes could not grow: memory, or its share of it
};

// One run of a machine on a case's inputs.
struct MachineRun {
  RunEnd end = RunEnd::kHalted;
  const char* message = nullptr;  // kFailed: the failure message
  int64_t steps = 0;  // steps completed (a failing step is not counted)
  // The space: on each work tape the largest head position reached plus
  // one, added up over the work tapes.
  int64_t space = 0;
  // The work tapes without their trailing blanks, however the run ended
  // (none after kOutOfMemory).
  std::vector<std::string> workTapes;
  // The state the run ended in: after a halt the state without rules the
  // last step named; after a failure the state of the failing step; at the
  // step limit the current one. Empty for a table without rules.
  std::string state;
};

// The most cases run at a time, whatever --jobs asks for: more threads
// than that only cost memory and time.
const int32_t kMostJobs = 256;

// The threads that run `cases` cases with `jobs` (>= 1) asked for: never
// more than the cases, nor kMostJobs.
size_t threadsFor(int32_t jobs, size_t cases);

// What bounds each run.
struct CaseLimits {
  int64_t steps = INT64_MAX;  // the step limit
  // The bytes the storage of the run's tapes may take, all together: its
  // share of the memory budget.
  int64_t bytes = kUnlimitedRoom;
};

// Runs a prepared table on input words, one per input tape. A run that
// runs out of memory gives it all back before this returns. When
// `abandoned` becomes true, the run stops within a few million tape moves
// and its result means nothing.
MachineRun runMachine(const StateTable& table, const WordList& inputs,
                      const CaseLimits& limits,
                      const std::atomic<bool>* abandoned = nullptr);

struct CaseResult {
  // Why the case does not fit the task: nothing ran. Empty when it ran.
  std::string mismatch;
  MachineRun run;
  MachineRun reference;  // Expected::kReference: the reference's run
  bool passed = false;
  // A case of --inputs, made where it ran: its inputs and what it expects
  // (a halt, or what the reference does).
  Case generated;
};

// Whether the run meets what the case expects.
bool passes(const Case& c, const MachineRun& run, const MachineRun& reference);

// One machine of a batch and the cases it runs: those of the cases file,
// or (when inputs is given) every input of --inputs.
struct MachineCases {
  const StateTable* table = nullptr;  // prepared
  const EveryInput* inputs = nullptr;
  size_t count = 0;  // the cases it runs
};

// The runs of a batch: each machine on each of its cases, in that order
// (the first machine's cases first).
struct RunPlan {
  std::vector<MachineCases> machines;
  const std::vector<Case>* cases = nullptr;  // of the cases file
  // What a case without "=>", or an input of --inputs, is compared with;
  // null: an input of --inputs only has to halt.
  const StateTable* reference = nullptr;
  CaseLimits limits;
};

class CaseRunner {
 public:
  // Starts threadsFor(jobs, runs) threads that run every case. The plan
  // and everything it points to must outlive the runner and stay
  // unchanged.
  CaseRunner(const RunPlan& plan, int32_t jobs);
  // Stops the threads after the runs they are in (at once when the runner
  // was abandoned) and waits for them.
  ~CaseRunner();
  CaseRunner(const CaseRunner&) = delete;
  CaseRunner& operator=(const CaseRunner&) = delete;

  // The threads started.
  size_t threads() const { return threads_.size(); }
  // Whether result i (in the plan's order) is there; i must be the next
  // to take.
  bool done(size_t i);
  // Waits at most `most` for result i (the next to take); whether it is
  // there.
  bool waitFor(size_t i, std::chrono::milliseconds most);
  // Result i, taken once, in order (0, 1, 2, ...): waits until it is
  // there.
  CaseResult take(size_t i);
  // No further case starts, and the running ones stop soon: their results
  // are not to be taken.
  void abandon() { abandoned_ = true; }

 private:
  void work();
  CaseResult runOne(size_t i) const;

  const RunPlan& plan_;
  std::atomic<bool> abandoned_{false};
  std::vector<size_t> ends_;  // the runs of machines 0 .. m, added up
  size_t total_ = 0;
  std::atomic<size_t> next_{0};       // the next run a thread takes
  std::mutex mutex_;                  // guards the slots, taken_ and stopping_
  std::condition_variable finished_;  // a result is in its slot
  std::condition_variable room_;      // the caller took a result
  // Result i waits in slot i % size until the caller takes it.
  std::vector<CaseResult> slots_;
  std::vector<size_t> filled_;  // slot: the number of its result + 1, or 0
  size_t taken_ = 0;            // results taken by the caller
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

#endif  // MULTITAPE_APP_BATCH_CASE_RUNNER_H_
