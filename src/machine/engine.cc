#include "machine/engine.h"

#include "foundation/failure.h"

namespace {

// Performs the write actions on the work tapes, the last W tapes. (The
// counts and arrays are read once: a store to a cell may alias anything.)
void writeWorkTapes(const Transition& rule, RunState& run) {
  const char* row = run.symbols.data();
  int32_t count = rule.workTapeCount;
  Tape* const* tapes = run.tapes.slots() + (rule.tapeCount - count);
  const int32_t* actions = rule.setEndsThenWrites.get() + rule.tapeCount;
  for (int32_t i = 0; i < count; ++i) {
    Tape& tape = *tapes[i];
    *tape.cells.at(tape.head) = writtenSymbol(actions[i], row);
  }
}

// Moves every head in tape order and refreshes the symbol row. Returns the
// tape whose move failed, where the moves stop, or -1.
int32_t moveHeads(const Transition& rule, RunState& run) {
  const char* letters = rule.moves();
  char* row = run.symbols.data();
  int32_t count = rule.tapeCount;
  Tape* const* tapes = run.tapes.slots();
  for (int32_t i = 0; i < count; ++i) {
    Tape& tape = *tapes[i];
    if (tape.move(letters[i], run.room) != MoveResult::kMoved) return i;
    row[i] = *tape.cells.at(tape.head);
  }
  return -1;
}

// Applies the rule taken, number `rule` of the current group.
inline StepResult apply(const Transition& taken, int32_t rule, RunState& run) {
  writeWorkTapes(taken, run);
  int32_t stuck = moveHeads(taken, run);
  if (stuck >= 0) {
    // A move fails on the left end ('L') or for a letter that is no move.
    char letter = taken.moves()[stuck];
    bool leftEnd = letter == 'L';
    StepResult failed(leftEnd ? StepOutcome::kLeftEnd : StepOutcome::kBadMove);
    failed.ruleIndex = rule;
    failed.tape = stuck;
    if (!leftEnd) failed.letter = letter;
    return failed;
  }
  run.stateName = &taken.nextStateName;
  run.groupIndex = taken.nextGroupIndex;
  run.steps += 1;
  StepResult result(halted(run) ? StepOutcome::kHalted : StepOutcome::kMoved);
  result.ruleIndex = rule;
  return result;
}

}  // namespace

StepResult applyRule(const StateTable& table, RunState& run, int32_t rule) {
  return apply(*table.groups[run.groupIndex]->transitions[rule], rule, run);
}

StepResult step(const StateTable& table, RunState& run) {
  const StateGroup& group = *table.groups[run.groupIndex];
  int32_t rule = findTransition(group, run.symbols);
  if (rule == kNoRuleIndex) return StepResult(StepOutcome::kNoRule);
  return apply(*group.transitions[rule], rule, run);
}

StepResult runToEnd(const StateTable& table, RunState& run, int64_t limit) {
  StepResult result(StepOutcome::kHalted);
  while (!halted(run)) {
    if (reachedStepLimit(run, limit)) {
      return StepResult(StepOutcome::kStepLimit);
    }
    result = step(table, run);
    if (failed(result)) return result;
  }
  return result;
}

StepResult runToBreakpoint(const StateTable& table, RunState& run,
                           const Breakpoints& breakpoints, int64_t until) {
  StepResult result(StepOutcome::kHalted);
  while (!halted(run)) {
    if (run.steps >= until) return StepResult(StepOutcome::kStepLimit);
    // A step, as step takes it, with a look at the marks of its state.
    uint8_t marks = breakpoints.groupMarks(run.groupIndex);
    if (marks & Breakpoints::kStateMark) {
      return StepResult(StepOutcome::kBreakpoint);
    }
    const StateGroup& group = *table.groups[run.groupIndex];
    int32_t rule = findTransition(group, run.symbols);
    if (rule == kNoRuleIndex) return StepResult(StepOutcome::kNoRule);
    if ((marks & Breakpoints::kRuleMark) &&
        breakpoints.hasRule(run.groupIndex, rule)) {
      return StepResult(StepOutcome::kBreakpoint);
    }
    result = apply(*group.transitions[rule], rule, run);
    if (failed(result)) return result;
  }
  return result;
}

const char* failureMessage(const StepResult& result) {
  switch (result.outcome) {
    case StepOutcome::kNoRule:
      return failure::kNoTransition;
    case StepOutcome::kLeftEnd:
      return failure::kLeftEnd;
    case StepOutcome::kBadMove:
      return failure::kBadMove;
    case StepOutcome::kMoved:
    case StepOutcome::kHalted:
    case StepOutcome::kStepLimit:
    case StepOutcome::kBreakpoint:
      break;
  }
  return nullptr;
}
