// The engine: a run of a state table, one step at a time. A step chooses the
// first rule of the current state whose read sets accept the symbols under
// the heads, writes the work tapes, moves the heads of tapes 0 .. T - 1 in
// order and enters the rule's next state; a state without rules halts the
// run. The engine shows nothing and reads no key: the caller decides what
// happens between choosing a rule and applying it, and after each step.
// Failures are returned, not raised; failureMessage gives their text. Only
// a tape that cannot grow (memory runs out, or the run's room: RunState::
// room) raises std::bad_alloc, in the middle of a step.
#ifndef MULTITAPE_MACHINE_ENGINE_H_
#define MULTITAPE_MACHINE_ENGINE_H_

#include <cstdint>

#include "machine/breakpoints.h"
#include "machine/rule_choice.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

// How a step (or a run to its end) ended.
enum class StepOutcome {
  kMoved,       // the rule was applied; the run is in its next state
  kHalted,      // the rule was applied and its next state has no rules
  kNoRule,      // no rule accepts the symbols; nothing changed
  kLeftEnd,     // a head would leave its tape on the left
  kBadMove,     // a move letter other than 'L', 'R' and 'C'
  kStepLimit,   // runToEnd, runToBreakpoint: the limit came before the halt
  kBreakpoint,  // runToBreakpoint only: the next step holds at a breakpoint
};

// What a step did. After a failure (kNoRule, kLeftEnd, kBadMove) the run
// stays in the state of the failing step and its steps are not counted: the
// failing step is number run.steps + 1. For kLeftEnd and kBadMove the writes
// are done and the tapes before the failing one have moved.
struct StepResult {
  explicit StepResult(StepOutcome outcome) : outcome(outcome) {}

  StepOutcome outcome;
  // The index in its group of the rule taken, or kNoRuleIndex.
  int32_t ruleIndex = kNoRuleIndex;
  int32_t tape = -1;   // kLeftEnd, kBadMove: the tape that did not move
  char letter = '\0';  // kBadMove: the move letter
};

// Applies rule `rule` of the current group (as chooseRule of rule_choice.h
// gives it): writes
// the work tapes, copies taking the symbols as they stood at the start of
// the step; moves every head and refreshes the symbol row; then enters the
// next state and counts the step. Stops at the first move that fails.
// The run must not have halted.
StepResult applyRule(const StateTable& table, RunState& run, int32_t rule);

// One whole step: chooseRule, then applyRule. The run must not have halted.
StepResult step(const StateTable& table, RunState& run);

// Whether a step limit of `limit` steps stops a run that has not halted
// before its next step: it has taken `limit` steps. The limit strikes
// before step limit + 1 is chosen, so a run that halts in step `limit` has
// halted, and one whose step limit + 1 would fail is stopped first.
inline bool reachedStepLimit(const RunState& run, int64_t limit) {
  return run.steps >= limit;
}

// Steps until the run halts or fails, or has reached the step limit of
// `limit` steps (kStepLimit). Returns the last step's result; a run that
// has halted already returns kHalted.
StepResult runToEnd(const StateTable& table, RunState& run, int64_t limit);

// Steps as runToEnd does, but stops before a step that holds at one of the
// breakpoints (kBreakpoint; the run's first step is looked at too), and
// once the run has taken `until` steps (kStepLimit). Returns what stopped
// it: kBreakpoint, kStepLimit, kHalted, or the failing step's result.
StepResult runToBreakpoint(const StateTable& table, RunState& run,
                           const Breakpoints& breakpoints, int64_t until);

// Whether the step failed: kNoRule, kLeftEnd or kBadMove.
inline bool failed(const StepResult& result) {
  return result.outcome == StepOutcome::kNoRule ||
         result.outcome == StepOutcome::kLeftEnd ||
         result.outcome == StepOutcome::kBadMove;
}

// The failure message of a step that failed; null for any other outcome.
const char* failureMessage(const StepResult& result);

#endif  // MULTITAPE_MACHINE_ENGINE_H_
