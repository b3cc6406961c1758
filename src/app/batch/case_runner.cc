#include "app/batch/case_runner.h"

#include <system_error>
#include <utility>

#include "foundation/text.h"
#include "foundation/text_conversion.h"
#include "machine/engine.h"
#include "machine/run_state.h"
#include "machine/tape.h"

namespace {

// Puts the case's input tapes and blank work tapes into an empty run.
void addTapes(RunState& run, const Case& c, int32_t workCount) {
  Text word;
  for (const std::string& input : c.inputs) {
    word.setLength(0);
    appendString(word, input);
    run.tapes.push(new Tape(word));
  }
  addWorkTapes(run, workCount);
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

CaseResult runCase(const StateTable& table, const Case& c, int64_t stepLimit) {
  CaseResult result;
  if (!c.problem.empty()) return result;
  RunState run;
  addTapes(run, c, table.workTapeCount);
  startRun(run, table);
  StepResult end = runToEnd(table, run, stepLimit);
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
    result.workTapes.push_back(
        withoutTrailingBlanks(stringOf(run.tapes[i]->cells)));
  }
  result.passed = passes(c, result);
  return result;
}

CaseRunner::CaseRunner(const StateTable& table, const std::vector<Case>& cases,
                       int64_t stepLimit, int32_t jobs)
    : table_(table),
      cases_(cases),
      stepLimit_(stepLimit),
      results_(cases.size()),
      done_(cases.size(), 0) {
  size_t threads = cases.size() < static_cast<size_t>(jobs)
                       ? cases.size()
                       : static_cast<size_t>(jobs);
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
    size_t i = next_.fetch_add(1);
    if (i >= cases_.size()) return;
    CaseResult result = runCase(table_, cases_[i], stepLimit_);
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

CaseResult CaseRunner::take(size_t i) {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this, i] { return done_[i] != 0; });
  return std::move(results_[i]);
}
