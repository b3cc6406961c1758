/*
 * Passes the current group and symbol row to findTransition.
 */
#include "machine/rule_choice.h"

int32_t chooseRule(const StateTable& table, const RunState& run) {
  return findTransition(*table.groups[run.groupIndex], run.symbols);
}
