// The rule a run's next step takes: the first rule of its current state
// whose read sets accept the symbols under the heads. The engine takes its
// steps with it, and Breakpoints asks it which rule a step would take.
#ifndef MULTITAPE_MACHINE_RULE_CHOICE_H_
#define MULTITAPE_MACHINE_RULE_CHOICE_H_

#include <cstdint>

#include "machine/run_state.h"
#include "machine/state_table.h"

// The index in the current group of its first rule whose read sets accept
// run.symbols, or kNoRuleIndex. The run must not have halted.
int32_t chooseRule(const StateTable& table, const RunState& run);

#endif  // MULTITAPE_MACHINE_RULE_CHOICE_H_
