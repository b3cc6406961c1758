#include "app/batch/case_runner.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "foundation/text.h"
#include "foundation/text_conversion.h"
#include "machine/engine.h"
#include "machine/run_state.h"
#include "machine/tape.h"

namespace {

// Results the threads may run ahead of the caller, per thread.
const size_t kWindowPerThread = 256;

// Puts the input tapes and blank work tapes into an empty run.
void addTapes(RunState& run, const std::vector<std::string>& inputs,
              int32_t workCount) {
  Text word;
  for (const std::string& input : inputs) {
    word.setLength(0);
    appendString(word, input);
    run.tapes.push(new Tape(word));
  }
  addWorkTapes(run, workCount);
}

bool startsWith(const char* text, const std::string& start) {
  return std::string(text).compare(0, start.size(), start) == 0;
}

bool haltsAs(const Case& c, const MachineRun& run) {
  return run.end == RunEnd::kHalted &&
         (c.haltState.empty() || run.state == c.haltState);
}

bool sameEnd(const MachineRun& reference, const MachineRun& run) {
  if (run.end != reference.end) return false;
  switch (run.end) {
    case RunEnd::kHalted:
      return run.state == reference.state &&
             run.workTapes == reference.workTapes;
    case RunEnd::kFailed:
      return std::string(run.message) == reference.message;
    case RunEnd::kStepLimit:
      break;
  }
  return true;
}

}  // namespace

MachineRun runMachine(const StateTable& table,
                      const std::vector<std::string>& inputs,
                      int64_t stepLimit) {
  MachineRun result;
  RunState run;
  addTapes(run, inputs, table.workTapeCount);
  startRun(run, table);
  StepResult end = runToEnd(table, run, stepLimit);
  result.steps = run.steps;
  if (end.outcome == StepOutcome::kStepLimit) {
    result.end = RunEnd::kStepLimit;
  } else if (failed(end)) {
    result.end = RunEnd::kFailed;
    result.message = failureMessage(end);
  }
  if (run.stateName != nullptr) result.state = stringOf(*run.stateName);
  for (int32_t i = table.tapeCount - table.workTapeCount; i < table.tapeCount;
       ++i) {
    const Tape& tape = *run.tapes[i];
    result.cells += static_cast<int64_t>(tape.farthest) + 1;
    result.workTapes.push_back(withoutTrailingBlanks(stringOf(tape.cells)));
  }
  return result;
}

bool passes(const Case& c, const MachineRun& run, const MachineRun& reference) {
  switch (c.expected) {
    case Expected::kTapes:
      if (!haltsAs(c, run)) return false;
      for (size_t i = 0; i < c.tapes.size(); ++i) {
        if (!tapeMatches(c.tapes[i], run.workTapes[i])) return false;
      }
      return true;
    case Expected::kHalt:
      return haltsAs(c, run);
    case Expected::kFail:
      return run.end == RunEnd::kFailed &&
             startsWith(run.message, c.failMessage);
    case Expected::kReference:
      return sameEnd(reference, run);
  }
  return false;
}

CaseRunner::CaseRunner(const RunPlan& plan, int32_t jobs) : plan_(plan) {
  for (const MachineCases& machine : plan.machines) {
    total_ += machine.count;
    ends_.push_back(total_);
  }
  size_t threads = std::min(total_, static_cast<size_t>(jobs));
  slots_.resize(std::max<size_t>(threads, 1) * kWindowPerThread);
  filled_.assign(slots_.size(), 0);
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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

CaseResult CaseRunner::runOne(size_t i) const {
  size_t m = static_cast<size_t>(
      std::upper_bound(ends_.begin(), ends_.end(), i) - ends_.begin());
  const MachineCases& machine = plan_.machines[m];
  size_t k = m == 0 ? i : i - ends_[m - 1];
  CaseResult result;
  const Case* c = nullptr;
  if (machine.inputs != nullptr) {
    result.generated.inputs = machine.inputs->wordsAt(k);
    result.generated.expected =
        plan_.reference != nullptr ? Expected::kReference : Expected::kHalt;
    c = &result.generated;
  } else {
    c = &(*plan_.cases)[k];
  }
  const StateTable& table = *machine.table;
  result.mismatch = caseMismatch(*c, table.tapeCount - table.workTapeCount,
                                 table.workTapeCount);
  if (!result.mismatch.empty()) return result;
  if (c->expected == Expected::kReference) {
    result.reference = runMachine(*plan_.reference, c->inputs, plan_.stepLimit);
  }
  result.run = runMachine(table, c->inputs, plan_.stepLimit);
  result.passed = passes(*c, result.run, result.reference);
  return result;
}

void CaseRunner::work() {
  for (;;) {
    size_t i = next_.fetch_add(1);
    if (i >= total_) return;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      room_.wait(lock,
                 [this, i] { return stopping_ || i < taken_ + slots_.size(); });
      if (stopping_) return;
    }
    CaseResult result = runOne(i);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      slots_[i % slots_.size()] = std::move(result);
      filled_[i % slots_.size()] = i + 1;
    }
    finished_.notify_all();
  }
}

bool CaseRunner::done(size_t i) {
  std::lock_guard<std::mutex> lock(mutex_);
  return filled_[i % slots_.size()] == i + 1;
}

CaseResult CaseRunner::take(size_t i) {
  size_t slot = i % slots_.size();
  CaseResult result;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this, i, slot] { return filled_[slot] == i + 1; });
    result = std::move(slots_[slot]);
    filled_[slot] = 0;
    taken_ = i + 1;
  }
  room_.notify_all();
  return result;
}
