// The end of a run as a failure, the same in every mode that runs the
// machine to an end (a run, --trace, the debugger): a failing step, or the
// step limit, becomes the Failure the mode prints (app/print/failure.h),
// with what --explain says about it (app/task/step_explanations.h).
#ifndef MULTITAPE_APP_TASK_RUN_FAILURE_H_
#define MULTITAPE_APP_TASK_RUN_FAILURE_H_

#include <cstdint>
#include <optional>

#include "app/print/failure.h"
#include "app/task/task.h"
#include "machine/engine.h"

// The step limit of a run that reports its end without a screen (a case of
// a batch, --trace) when --max-steps gives none.
const int64_t kDefaultStepLimit = 10000000;

// The Failure that a run of the task's machine ending with `end` stands
// for: a failing step (no rule, the left end, a bad move) of task.run, or
// the step limit `stepLimit` (failure::kStepLimit). None after a halt.
std::optional<Failure> runFailure(const Task& task, const StepResult& end,
                                  int64_t stepLimit);

#endif  // MULTITAPE_APP_TASK_RUN_FAILURE_H_
