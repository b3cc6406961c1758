/*
 * A depth-first search from group 0 over the rules' next-group indexes.
 */
#include "machine/reached_states.h"

#include <cstdint>

std::vector<bool> reachedStates(const StateTable& table) {
  const PtrList<StateGroup>& groups = table.groups;
  std::vector<bool> reached(static_cast<size_t>(groups.count()), false);
  if (groups.count() == 0) return reached;
  std::vector<int32_t> next = {0};
  reached[0] = true;
  while (!next.empty()) {
    int32_t g = next.back();
    next.pop_back();
    const PtrList<Transition>& rules = groups[g]->transitions;
    for (int32_t t = 0; t < rules.count(); ++t) {
      int32_t to = rules[t]->nextGroupIndex;
      // kHalt names no group. A group is pushed only when first reached, so its rules are scanned
      // once.
      if (to == kHalt || reached[to]) continue;
      reached[to] = true;
      next.push_back(to);
    }
  }
  return reached;
}
