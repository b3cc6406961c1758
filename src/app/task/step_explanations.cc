/*
 * Builds the --explain line for a failing step or for the step limit, starting with the step
 * number and the state quoted. For a step that chose a rule, it quotes the rule, the rules file
 * and the rule's line, found by indexing the rules bytes, and then gives the cause for the tape
 * concerned.
 */
#include "app/task/step_explanations.h"

#include <string>

#include "app/print/line_index.h"
#include "app/print/quoting.h"

namespace {

// "Step 5, in state 'q1'"
void placeStep(Printout& why, const RunState& run) {
  // run.steps counts the steps already done, so the failing one is steps + 1: after 4 steps it
  // reads "Step 5".
  why.programText("Step " + std::to_string(run.steps + 1) + ", in state ");
  quote(why, *run.stateName);
}

}  // namespace

Printout explainStep(const StepResult& result, const StateTable& table,
                     const RunState& run, const Text& rulesName,
                     const Text& rules) {
  Printout why;
  placeStep(why, run);
  if (result.outcome == StepOutcome::kNoRule) {
    why.programText(": no rule accepts the symbols under the heads: ");
    for (int32_t i = 0; i < table.tapeCount; ++i) {
      if (i > 0) why.programText(", ");
      // Takes one byte per tape from run.symbols at the tape's index and quotes each byte on its
      // own.
      quote(why, run.symbols.data() + i, 1);
      why.programText(" on tape " + std::to_string(i));
    }
    why.programText(".\n");
    return why;
  }
  const StateGroup& group = *table.groups[run.groupIndex];
  const Transition& rule = *group.transitions[result.ruleIndex];
  why.programText(", rule ");
  quoteRule(why, group, rule);
  why.programText(" (the rules file ");
  quoteName(why, rulesName);
  // A new LineIndex scans the whole rules text for this one look-up of rule.sourceAt, the rule's
  // byte offset in it.
  why.programText(", line " +
                  std::to_string(LineIndex(rules).lineOf(rule.sourceAt)) +
                  "): ");
  std::string tape = "tape " + std::to_string(result.tape);
  // Any outcome other than kNoRule and kLeftEnd is worded as a bad move letter, with result.letter
  // quoted.
  if (result.outcome == StepOutcome::kLeftEnd) {
    why.programText(tape + " cannot move left from cell 0.\n");
    return why;
  }
  why.programText("the move letter ");
  quote(why, &result.letter, 1);
  why.programText(" for " + tape + " is not L, R or C.\n");
  return why;
}

Printout explainStepLimit(int64_t limit, const RunState& run) {
  Printout why;
  // counted uses "step" only for a limit of exactly 1.
  why.programText("The machine has not halted after " +
                  counted(limit, "step", "steps") +
                  ", the limit of --max-steps; it is in state ");
  quote(why, *run.stateName);
  why.programText(".\n");
  return why;
}
