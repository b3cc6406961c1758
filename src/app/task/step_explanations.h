// What --explain says about a failure of a step, in any mode that runs the
// machine: one English line, ending in a line feed, as
// app/task/task_explanations.h says it for loading.
#ifndef MULTITAPE_APP_TASK_STEP_EXPLANATIONS_H_
#define MULTITAPE_APP_TASK_STEP_EXPLANATIONS_H_

#include <cstdint>

#include "app/print/printout.h"
#include "foundation/text.h"
#include "machine/engine.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

// The step after run.steps failed as result says (kNoRule, kLeftEnd,
// kBadMove); the rules file is where its rule comes from.
Printout explainStep(const StepResult& result, const StateTable& table,
                     const RunState& run, const Text& rulesName,
                     const Text& rules);
// The run has taken `limit` steps and has not halted.
Printout explainStepLimit(int64_t limit, const RunState& run);

#endif  // MULTITAPE_APP_TASK_STEP_EXPLANATIONS_H_
