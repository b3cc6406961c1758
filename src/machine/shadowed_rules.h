// Rules that can never be taken: the engine takes the first rule of a state
// that accepts the symbols read, so a rule is never reached when an earlier
// rule of its state accepts, on every tape, all that it accepts.
#ifndef MULTITAPE_MACHINE_SHADOWED_RULES_H_
#define MULTITAPE_MACHINE_SHADOWED_RULES_H_

#include <cstdint>

#include "machine/state_table.h"

// How many rules before a rule shadowingRule compares it with. In a state
// of more rules than this the comparison stays linear in the rules: a rule
// hidden only by one farther back is not found.
constexpr int32_t kShadowWindow = 1000;

// Whether every read set of `earlier` accepts all that the same tape's read
// set of `later` accepts. An empty set accepts every symbol, and no other
// set accepts them all (a comma never stands in one).
bool coversRule(const Transition& earlier, const Transition& later);

// The first of the up to kShadowWindow rules before rule t of the group
// that covers it, or kNoRuleIndex: then rule t can be taken.
int32_t shadowingRule(const StateGroup& group, int32_t t);

#endif  // MULTITAPE_MACHINE_SHADOWED_RULES_H_
