// The step loop: runs a task's machine on the screen. Each step shows the
// rule about to be applied and the tapes before it, then applies it; then
// it waits for a key (step mode, until a space) or pauses for the delay.
#ifndef MULTITAPE_APP_RUN_STEP_LOOP_H_
#define MULTITAPE_APP_RUN_STEP_LOOP_H_

#include "app/run/screen_run.h"
#include "machine/engine.h"

// Runs from the current state until the run halts (kHalted), fails (the
// failing step's result, shown only when a rule was chosen) or reaches the
// step limit of screen.stepLimit steps, when that is above 0 (kStepLimit:
// see reachedStepLimit; step stepLimit + 1 is neither chosen nor shown).
// Each step is the engine's: chooseRule, the step view, applyRule.
StepResult runStepLoop(ScreenRun& screen);

#endif  // MULTITAPE_APP_RUN_STEP_LOOP_H_
