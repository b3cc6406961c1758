#include "app/batch/case_runner.h"

#include <algorithm>
#include <new>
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

// Tape moves between two looks at whether the batch was abandoned: a few
// milliseconds of a run.
const int64_t kMovesBetweenLooks = int64_t{1} << 20;

// Puts the input tapes and blank work tapes into an empty run, and takes
// the storage they hold from the run's share.
void addTapes(RunState& run, const WordList& inputs, int32_t workCount,
              int64_t bytes) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::string_view input = inputs[i];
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

// The space of a run: on each work tape it has the largest head position
// reached plus one, added up.
int64_t spaceOf(const StateTable& table, const RunState& run) {
  int64_t cells = 0;
  for (int32_t i = table.tapeCount - table.workTapeCount; i < run.tapes.count();
       ++i) {
    cells += static_cast<int64_t>(run.tapes[i]->farthest) + 1;
  }
  return cells;
}

// How a run that ended with `end` ended, its state and its work tapes.
void noteEnd(const StateTable& table, const RunState& run,
             const StepResult& end, MachineRun& result) {
  result.steps = run.steps;
  if (end.outcome == StepOutcome::kStepLimit) {
    result.end = RunEnd::kStepLimit;
  } else if (failed(end)) {
    result.end = RunEnd::kFailed;
    result.message = failureMessage(end);
  }
  if (run.stateName != nullptr) result.state = stringOf(*run.stateName);
  result.space = spaceOf(table, run);
  for (int32_t i = table.tapeCount - table.workTapeCount; i < table.tapeCount;
       ++i) {
    const Text& cells = run.tapes[i]->cells;
    result.workTapes.push_back(withoutTrailingBlanks(
        cells.data(), static_cast<size_t>(cells.length())));
  }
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
    case RunEnd::kOutOfMemory:
      break;
  }
  return true;
}

}  // namespace

size_t threadsFor(int32_t jobs, size_t cases) {
  return std::min(cases, static_cast<size_t>(std::min(jobs, kMostJobs)));
}

MachineRun runMachine(const StateTable& table, const WordList& inputs,
                      const CaseLimits& limits,
                      const std::atomic<bool>* abandoned) {
  MachineRun result;
  RunState run;
  try {
    addTapes(run, inputs, table.workTapeCount, limits.bytes);
    startRun(run, table);
    noteEnd(table, run, runPieces(table, run, limits.steps, abandoned), result);
  } catch (const std::bad_alloc&) {
    // Memory ran out, or the run's share of it: the case fails alone, and
    // the run gives back what it holds as it ends here. Its steps, cells
    // and state are those it had reached.
    result = MachineRun();
    result.end = RunEnd::kOutOfMemory;
    result.steps = run.steps;
    result.space = spaceOf(table, run);
    if (run.stateName != nullptr) result.state = stringOf(*run.stateName);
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
      // A reference that ran out of memory says nothing of the case.
      return reference.end != RunEnd::kOutOfMemory && sameEnd(reference, run);
  }
  return false;
}

CaseRunner::CaseRunner(const RunPlan& plan, int32_t jobs) : plan_(plan) {
  for (const MachineCases& machine : plan.machines) {
    total_ += machine.count;
    ends_.push_back(total_);
  }
  size_t threads = threadsFor(jobs, total_);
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
    for (const std::string& word : machine.inputs->wordsAt(k)) {
      result.generated.inputs.add(word);
    }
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
    result.reference =
        runMachine(*plan_.reference, c->inputs, plan_.limits, &abandoned_);
  }
  result.run = runMachine(table, c->inputs, plan_.limits, &abandoned_);
  result.passed = passes(*c, result.run, result.reference);
  return result;
}

void CaseRunner::work() {
  for (;;) {
    if (abandoned_) return;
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

bool CaseRunner::waitFor(size_t i, std::chrono::milliseconds most) {
  size_t slot = i % slots_.size();
  std::unique_lock<std::mutex> lock(mutex_);
  return finished_.wait_for(lock, most,
                            [this, i, slot] { return filled_[slot] == i + 1; });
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
