/*
 * Drives a ScreenRun's machine one step at a time on the console: each pass checks the step limit,
 * chooses a rule, draws it, applies it and then waits. stepMode lives in the ScreenRun, so one
 * space press switches every later step to the timed pause.
 */
#include "app/run/step_loop.h"

#include "console/display.h"
#include "platform/platform.h"

namespace {

// After a step: a key in step mode (the space ends step mode), otherwise
// the pause.
void waitAfterStep(ScreenRun& screen) {
  if (screen.stepMode) {
    if (platform::readKey() == platform::kSpaceKey) screen.stepMode = false;
  } else {
    platform::pause(screen.task.delayMs);
  }
}

}  // namespace

StepResult runStepLoop(ScreenRun& screen) {
  const StateTable& table = screen.task.table;
  RunState& run = screen.task.run;
  // Starts as kHalted so that a run already halted on entry returns that without taking a step.
  StepResult result(StepOutcome::kHalted);
  while (!halted(run)) {
    // The limit is checked before choosing, so the step past the limit is never chosen or drawn.
    if (screen.stepLimit > 0 && reachedStepLimit(run, screen.stepLimit)) {
      return StepResult(StepOutcome::kStepLimit);
    }
    int32_t rule = chooseRule(table, run);
    if (rule == kNoRuleIndex) return StepResult(StepOutcome::kNoRule);
    showStep(*table.groups[run.groupIndex], rule, run.tapes, screen.console);
    result = applyRule(table, run, rule);
    if (failed(result)) return result;
    waitAfterStep(screen);
  }
  return result;
}
