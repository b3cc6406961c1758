/*
 * Turns a run's end into an optional Failure, checking the step limit first and then any failing
 * step, each with its --explain text; a plain halt gives none. Every kStepLimit end becomes a
 * failure here, so a caller that lets the limit end a run quietly must not pass it in.
 */
#include "app/task/run_failure.h"

#include "app/task/step_explanations.h"
#include "foundation/failure.h"

std::optional<Failure> runFailure(const Task& task, const StepResult& end,
                                  int64_t stepLimit) {
  if (end.outcome == StepOutcome::kStepLimit) {
    return Failure(failure::kStepLimit, explainStepLimit(stepLimit, task.run));
  }
  if (const char* message = failureMessage(end)) {
    return Failure(message, explainStep(end, task.table, task.run,
                                        task.rulesName, task.rulesText));
  }
  return std::nullopt;
}
