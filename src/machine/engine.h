// The execution engine: runs a loaded machine step by step until it enters
// a state without rules. Each step shows the rule about to be applied, writes
// the work tapes, moves every head and takes the next state; then it waits
// for a key (step mode, until a space) or pauses for the delay.
#ifndef MULTITAPE_MACHINE_ENGINE_H_
#define MULTITAPE_MACHINE_ENGINE_H_

#include <cstdint>

struct Machine;

// Runs from the current state until the machine halts. Raises the failure
// for a state in which no rule applies, and the tapes' failures.
void run(Machine& machine);
// Performs rule t's write actions on the work tapes; copies take the
// symbols as they stood at the start of the step.
void applyWrites(Machine& machine, int32_t t);
// Moves every head by rule t's letters and refreshes the symbol row.
void applyMoves(Machine& machine, int32_t t);

#endif  // MULTITAPE_MACHINE_ENGINE_H_
