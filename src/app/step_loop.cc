/*
 * Runs a Machine's steps on the console until it halts, a step fails or the step limit is reached.
 * In step mode each step waits for a key, and a space ends step mode for the rest of the run,
 * after which each step pauses machine.delayMs.
 */
#include "app/step_loop.h"

#include "console/display.h"
#include "platform/platform.h"

namespace {

// After a step: a key in step mode (the space ends step mode), otherwise
// the pause.
void waitAfterStep(Machine& machine) {
  if (machine.stepMode) {
    if (platform::readKey() == platform::kSpaceKey) machine.stepMode = false;
  } else {
    platform::pause(machine.delayMs);
  }
}

}  // namespace

StepResult runStepLoop(Machine& machine) {
  const StateTable& table = machine.table;
  RunState& run = machine.run;
  // Starts as kHalted so that a run already halted on entry returns that without taking a step.
  StepResult result(StepOutcome::kHalted);
  while (!halted(run)) {
    if (machine.stepLimit > 0 && reachedStepLimit(run, machine.stepLimit)) {
      return StepResult(StepOutcome::kStepLimit);
    }
    int32_t rule = chooseRule(table, run);
    // When no rule matches, the loop ends before anything is drawn for that step.
    if (rule == kNoRule) return StepResult(StepOutcome::kNoRule);
    showStep(*table.groups[run.group], rule, run.tapes, machine.console);
    result = applyRule(table, run, rule);
    if (failed(result)) return result;
    waitAfterStep(machine);
  }
  return result;
}
