#include "app/batch/case_runner.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "foundation/text.h"
#include "machine/engine.h"
#include "machine/run_state.h"
#include "machine/tape.h"

namespace {

// Tape moves between two looks at whether the batch was abandoned: a few
// milliseconds of a run.
const int64_t kMovesBetweenLooks = int64_t{1} << 20;

// Puts the case's input tapes and blank work tapes into an empty run, and
// takes the storage they hold from the case's share.
void addTapes(RunState& run, const Case& c, int32_t workCount, int64_t bytes) {
  for (size_t i = 0; i < c.inputs.size(); ++i) {
    std::string_view input = c.inputs[i];
    run.tapes.push(new Tape(input.data(), static_cast<int32_t>(input.size())));
  }
  addWorkTapes(run, workCount);
  run.room = bytes;
  for (int32_t i = 0; i < run.tapes.count(); ++i) {
    run.room -= run.tapes[i]->cells.storage();
  }
  if (run.room < 0) throw std::bad_alloc();  // already past the share
}

// runToEnd up to the step limit, in pieces, looking between two whether
// the batch was abandoned.
StepResult runPieces(const StateTable& table, RunState& run, int64_t stepLimit,
                     const std::atomic<bool>* abandoned) {
  int64_t piece = kMovesBetweenLooks / std::max(table.tapeCount, 1);
  for (;;) {
    int64_t until = run.steps + std::min(piece, stepLimit - run.steps);
    StepResult end = runToEnd(table, run, until);
    if (end.outcome != StepOutcome::kStepLimit || until == stepLimit) {
      return end;
    }
    if (abandoned != nullptr && *abandoned) return end;
  }
}

// The outcome and the work tapes of a run that ended with `end`.
void noteEnd(const StateTable& table, const RunState& run,
             const StepResult& end, CaseResult& result) {
  result.steps = run.steps;
  if (end.outcome == StepOutcome::kStepLimit) {
    result.outcome = CaseOutcome::kStepLimit;
  } else if (failed(end)) {
    result.outcome = CaseOutcome::kFailed;
    result.message = failureMessage(end);
  } else {
    result.outcome = CaseOutcome::kHalted;
  }
  int32_t first = table.tapeCount - table.workTapeCount;
  for (int32_t i = first; i < table.tapeCount; ++i) {
    const Text& cells = run.tapes[i]->cells;
    result.workTapes.push_back(withoutTrailingBlanks(
        cells.data(), static_cast<size_t>(cells.length())));
  }
}

bool startsWith(const char* text, const std::string& start) {
  return std::string(text).compare(0, start.size(), start) == 0;
}

bool passes(const Case& c, const CaseResult& result) {
  switch (c.expected) {
    case Expected::kTapes:
      if (result.outcome != CaseOutcome::kHalted) return false;
      for (size_t i = 0; i < c.tapes.size(); ++i) {
        if (!tapeMatches(c.tapes[i], result.workTapes[i])) return false;
      }
      return true;
    case Expected::kHalt:
      return result.outcome == CaseOutcome::kHalted;
    case Expected::kFail:
      return result.outcome == CaseOutcome::kFailed &&
             startsWith(result.message, c.failMessage);
  }
  return false;
}

}  // namespace

size_t threadsFor(int32_t jobs, size_t cases) {
  return std::min(cases, static_cast<size_t>(std::min(jobs, kMostJobs)));
}

CaseResult runCase(const StateTable& table, const Case& c,
                   const CaseLimits& limits,
                   const std::atomic<bool>* abandoned) {
  CaseResult result;
  if (!c.problem.empty()) return result;
  {
    RunState run;
    try {
      addTapes(run, c, table.workTapeCount, limits.bytes);
      startRun(run, table);
      noteEnd(table, run, runPieces(table, run, limits.steps, abandoned),
              result);
    } catch (const std::bad_alloc&) {
      // Memory ran out, or the case's share of it: the case fails alone,
      // and the run gives back what it holds as it ends here.
      result.outcome = CaseOutcome::kOutOfMemory;
      result.message = nullptr;
      result.steps = run.steps;
      std::vector<std::string>().swap(result.workTapes);
    }
  }
  result.passed = passes(c, result);
  return result;
}

CaseRunner::CaseRunner(const StateTable& table, const std::vector<Case>& cases,
                       const CaseLimits& limits, int32_t jobs)
    : table_(table),
      cases_(cases),
      limits_(limits),
      results_(cases.size()),
      done_(cases.size(), 0) {
  size_t threads = threadsFor(jobs, cases.size());
  for (size_t i = 0; i < threads; ++i) {
    // Past what the system allows (a very large -j), the threads started
    // do the work; without any the error ends the program.
    try {
      threads_.emplace_back(&CaseRunner::work, this);
    } catch (const std::system_error&) {
      if (threads_.empty()) throw;
      break;
    }
  }
}

CaseRunner::~CaseRunner() {
  for (std::thread& thread : threads_) thread.join();
}

void CaseRunner::work() {
  for (;;) {
    if (abandoned_) return;
    size_t i = next_.fetch_add(1);
    if (i >= cases_.size()) return;
    CaseResult result = runCase(table_, cases_[i], limits_, &abandoned_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      results_[i] = std::move(result);
      done_[i] = 1;
    }
    finished_.notify_all();
  }
}

bool CaseRunner::done(size_t i) {
  std::lock_guard<std::mutex> lock(mutex_);
  return done_[i] != 0;
}

bool CaseRunner::waitFor(size_t i, std::chrono::milliseconds most) {
  std::unique_lock<std::mutex> lock(mutex_);
  return finished_.wait_for(lock, most, [this, i] { return done_[i] != 0; });
}

CaseResult CaseRunner::take(size_t i) {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this, i] { return done_[i] != 0; });
  return std::move(results_[i]);
}
