// The states a run can enter: the start state (the first group) and every
// state that a rule of a state it can enter names as its next state. A
// search over the rules' next states, once over every rule; a state that
// only unreachable states lead to (a cycle of them too) is not reached.
#ifndef MULTITAPE_MACHINE_REACHED_STATES_H_
#define MULTITAPE_MACHINE_REACHED_STATES_H_

#include <vector>

#include "machine/state_table.h"

// For each group of the prepared table, whether a run can enter it; all
// false for a table without groups.
std::vector<bool> reachedStates(const StateTable& table);

#endif  // MULTITAPE_MACHINE_REACHED_STATES_H_
