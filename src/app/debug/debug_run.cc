#include "app/debug/debug_run.h"

#include <algorithm>

namespace {

bool onAnyPace(const RunState&) {
  return true;
}

}  // namespace

DebugRun::DebugRun(const StateTable& table, RunState& run,
                   const Breakpoints& breakpoints, int64_t stepLimit,
                   size_t historyBudget, int64_t firstSpacing)
    : table_(table),
      run_(run),
      breakpoints_(breakpoints),
      none_(table),
      stepLimit_(stepLimit),
      history_(historyBudget, firstSpacing) {
  history_.record(run_);
  settle();
}

void DebugRun::noteEnd(const StepResult& result) {
  ending_ = result;
  endStep_ = run_.steps;
}

// Where the run stands now: the rule of its next step, and whether it is
// the run's end (in the order a run finds them: the halt, the step limit,
// no rule).
void DebugRun::settle() {
  rule_ = kNoRuleIndex;
  if (halted(run_)) {
    noteEnd(StepResult(StepOutcome::kHalted));
    return;
  }
  if (stepLimit_ > 0 && reachedStepLimit(run_, stepLimit_)) {
    noteEnd(StepResult(StepOutcome::kStepLimit));
    return;
  }
  rule_ = chooseRule(table_, run_);
  if (rule_ == kNoRuleIndex) noteEnd(StepResult(StepOutcome::kNoRule));
}

Stop DebugRun::advance(int64_t target, const Breakpoints& breakpoints,
                       const Pace& pace) {
  Stop stop = stepForward(target, breakpoints, pace);
  settle();
  return stop;
}

// Steps in pieces that end where a checkpoint is due, at the step limit
// and at least every kPaceSteps steps, so that the history is kept and
// the pace asked between them.
Stop DebugRun::stepForward(int64_t target, const Breakpoints& breakpoints,
                           const Pace& pace) {
  for (;;) {
    if (stepLimit_ > 0 && run_.steps >= stepLimit_) settle();
    if (atEnd()) return Stop::kEnd;
    if (run_.steps >= target) return Stop::kArrived;
    int64_t until = std::min(target, run_.steps + kPaceSteps);
    if (history_.due() > run_.steps) until = std::min(until, history_.due());
    if (stepLimit_ > 0) until = std::min(until, stepLimit_);
    StepResult result = runToBreakpoint(table_, run_, breakpoints, until);
    if (failed(result)) {
      // A failing move has done its writes: the run goes back to the step
      // where it stood, which becomes its end.
      if (result.outcome != StepOutcome::kNoRule) {
        history_.bringTo(table_, run_, run_.steps);
      }
      noteEnd(result);
      return Stop::kEnd;
    }
    history_.record(run_);
    if (result.outcome == StepOutcome::kBreakpoint) return Stop::kBreakpoint;
    if (result.outcome == StepOutcome::kHalted) {
      noteEnd(result);
      return Stop::kEnd;
    }
    if (run_.steps < target && !pace(run_)) return Stop::kInterrupted;
  }
}

Stop DebugRun::forward() {
  if (atEnd()) return Stop::kEnd;
  return advance(run_.steps + 1, none_, onAnyPace);
}

Stop DebugRun::back() {
  if (run_.steps == 0) return Stop::kStart;
  history_.bringTo(table_, run_, run_.steps - 1);
  settle();
  return Stop::kArrived;
}

Stop DebugRun::goTo(int64_t target, const Pace& pace) {
  target = std::max<int64_t>(target, 0);
  if (endKnown()) target = std::min(target, endStep_);
  // From a checkpoint, unless stepping on from here is shorter.
  if (target < run_.steps || history_.checkpointBefore(target) > run_.steps) {
    history_.restore(target, run_);
  }
  return advance(target, none_, pace);
}

Stop DebugRun::continueForward(const Pace& pace) {
  if (atEnd()) return Stop::kEnd;
  Stop first = advance(run_.steps + 1, none_, onAnyPace);
  if (first != Stop::kArrived) return first;
  return advance(INT64_MAX, breakpoints_, pace);
}

// The run stands at the checkpoint before `end`; steps it to `end`, and
// returns the last step before `end` that holds at a breakpoint, or -1.
// Every step there has been taken before without a failure.
int64_t DebugRun::lastBreakpointBefore(int64_t end) {
  int64_t last = -1;
  while (runToBreakpoint(table_, run_, breakpoints_, end).outcome ==
         StepOutcome::kBreakpoint) {
    last = run_.steps;
    ::step(table_, run_);
  }
  return last;
}

// Looks at the steps before the run's step one checkpoint's stretch at a
// time, the latest first.
Stop DebugRun::continueBack(const Pace& pace) {
  if (run_.steps == 0) return Stop::kStart;
  int64_t end = run_.steps;
  while (end > 0 && !breakpoints_.empty()) {
    int64_t from = history_.restore(end - 1, run_);
    int64_t hit = lastBreakpointBefore(end);
    if (hit >= 0) {
      history_.bringTo(table_, run_, hit);
      settle();
      return Stop::kBreakpoint;
    }
    // The run stands at `end`, a step it has taken.
    if (from > 0 && !pace(run_)) {
      settle();
      return Stop::kInterrupted;
    }
    end = from;
  }
  history_.restore(0, run_);
  settle();
  return Stop::kStart;
}
