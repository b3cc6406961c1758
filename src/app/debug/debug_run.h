// DebugRun: the task's run under the debugger, without a screen or keys:
// the step where it stands (0 up to the run's end, once reached), what is
// known of that end, and the moves the debugger's keys make. Every step it
// has passed can be stood at again: the run's history (machine/
// run_history.h) brings the run back, and a step forward is the engine's.
//
// The run's end is the step where it stands when it has halted, when it
// has taken --max-steps steps, or when its next step fails (no rule
// accepts the symbols, a head would leave its tape on the left, a move
// letter that is no move): the failing step is never applied for good, so
// the run stands at its end with the tapes as they were before that step.
#ifndef MULTITAPE_APP_DEBUG_DEBUG_RUN_H_
#define MULTITAPE_APP_DEBUG_DEBUG_RUN_H_

#include <cstddef>
#include <cstdint>
#include <functional>

#include "machine/breakpoints.h"
#include "machine/engine.h"
#include "machine/run_history.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

// Why a move stopped.
enum class Stop {
  kArrived,      // at the step it was to reach
  kBreakpoint,   // before a step that holds at a breakpoint
  kEnd,          // at the run's end
  kStart,        // at step 0, going back
  kInterrupted,  // the pace said so
};

class DebugRun {
 public:
  // Called now and then while a move takes many steps (at least every
  // kPaceSteps steps forward), with the run standing at a real step of the
  // run; returning false stops the move there.
  typedef std::function<bool(const RunState&)> Pace;
  static constexpr int64_t kPaceSteps = 1 << 16;

  // The run must stand at step 0 of the table. stepLimit: 0 for none.
  // The history keeps its checkpoints within historyBudget bytes, the
  // first ones firstSpacing steps apart (see RunHistory).
  DebugRun(const StateTable& table, RunState& run,
           const Breakpoints& breakpoints, int64_t stepLimit,
           size_t historyBudget = RunHistory::kDefaultBudget,
           int64_t firstSpacing = RunHistory::kFirstSpacing);
  DebugRun(const DebugRun&) = delete;
  DebugRun& operator=(const DebugRun&) = delete;

  const RunState& run() const { return run_; }
  // The step where the run stands: the steps taken so far.
  int64_t stepNumber() const { return run_.steps; }
  // The rule of the step about to be taken (its index in the current
  // group), also at a failing end where a rule was chosen; kNoRuleIndex
  // when there is none: halted, at the step limit, no rule accepts.
  int32_t rule() const { return rule_; }
  bool atEnd() const { return run_.steps == endStep_; }
  bool endKnown() const { return endStep_ >= 0; }
  // How the run ends, once known: kHalted, kStepLimit, or the failing
  // step's result.
  const StepResult& ending() const { return ending_; }

  // One step forward; back to the step before.
  Stop forward();
  Stop back();
  // To step target, forward or back; not beyond the run's end.
  Stop goTo(int64_t target, const Pace& pace);
  // At least one step forward, then on until the run stands before a
  // step that holds at a breakpoint, or at its end.
  Stop continueForward(const Pace& pace);
  // Back to the latest earlier step that holds at a breakpoint, or to
  // step 0.
  Stop continueBack(const Pace& pace);

  const RunHistory& history() const { return history_; }

 private:
  void settle();
  void noteEnd(const StepResult& result);
  Stop advance(int64_t target, const Breakpoints& breakpoints,
               const Pace& pace);
  Stop stepForward(int64_t target, const Breakpoints& breakpoints,
                   const Pace& pace);
  int64_t lastBreakpointBefore(int64_t end);

  const StateTable& table_;
  RunState& run_;
  const Breakpoints& breakpoints_;
  const Breakpoints none_;
  int64_t stepLimit_;
  RunHistory history_;
  int32_t rule_ = kNoRuleIndex;
  StepResult ending_{StepOutcome::kMoved};
  int64_t endStep_ = -1;
};

#endif  // MULTITAPE_APP_DEBUG_DEBUG_RUN_H_
