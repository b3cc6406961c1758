#include "machine/engine.h"

#include "app/machine.h"
#include "console/display.h"
#include "foundation/failure.h"
#include "platform/platform.h"

namespace {

const Transition& chosen(const Machine& machine, int32_t t) {
  return *machine.groups[machine.currentGroup]->transitions[t];
}

}  // namespace

void applyWrites(Machine& machine, int32_t t) {
  const Transition& transition = chosen(machine, t);
  const char* row = machine.currentSymbols.data();
  int32_t first = machine.tapeCount - machine.workTapeCount;
  for (int32_t i = 0; i < machine.workTapeCount; ++i) {
    int32_t source = transition.writeSources[i];
    char symbol = source >= 0 ? row[source] : static_cast<char>(-1 - source);
    Tape& tape = *machine.tapes[first + i];
    *tape.cells.at(tape.head) = symbol;
  }
}

void applyMoves(Machine& machine, int32_t t) {
  const Transition& transition = chosen(machine, t);
  const char* letters = transition.moves.data();
  char* row = machine.currentSymbols.data();
  for (int32_t i = 0; i < machine.tapeCount; ++i) {
    Tape& tape = *machine.tapes[i];
    tape.move(letters[i]);
    row[i] = *tape.cells.at(tape.head);
  }
}

void run(Machine& machine) {
  // The current state's group: the start state is the first group; after a
  // step it is the group the rule's next state names, resolved once when
  // the table was prepared (-1: no group, the machine halts).
  int32_t group = machine.currentGroup;
  for (int64_t steps = 0; group >= 0; ++steps) {
    if (machine.stepLimit > 0 && steps >= machine.stepLimit) return;
    machine.currentGroup = group;
    const StateGroup& current = *machine.groups[group];
    int32_t t = findTransition(current, machine.currentSymbols);
    if (t == -2) failure::raise(failure::kNoTransition);
    showStep(current, t, machine.tapes, machine.console);
    applyWrites(machine, t);
    applyMoves(machine, t);
    const Transition& taken = *current.transitions[t];
    machine.currentState = &taken.next;
    group = taken.nextGroup;
    if (machine.stepMode) {
      if (platform::readKey() == 32) machine.stepMode = false;
    } else {
      platform::pause(machine.delayMs);
    }
  }
}
