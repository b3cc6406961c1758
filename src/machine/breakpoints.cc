/*
 * Keeps breakpoint marks for a state table: one flag byte per group and one byte per rule in a
 * flat array. A group's byte holds a state mark and a summary mark saying some rule of that group
 * is marked. firstRule_ gives group g's rules the range [firstRule_[g], firstRule_[g + 1]). holds
 * tells whether a run that has not halted should stop. A marked state stops it; otherwise the rule
 * chooseRule picks is looked up.
 */
#include "machine/breakpoints.h"

#include <cstddef>

#include "machine/rule_choice.h"

Breakpoints::Breakpoints(const StateTable& table)
    : groupMarks_(static_cast<size_t>(table.groups.count()), 0) {
  firstRule_.reserve(static_cast<size_t>(table.groups.count()) + 1);
  int32_t rules = 0;
  for (int32_t g = 0; g < table.groups.count(); ++g) {
    firstRule_.push_back(rules);
    rules += table.groups[g]->transitions.count();
  }
  // The closing entry lets markGroupRules read firstRule_[group + 1] for the last group too.
  firstRule_.push_back(rules);
  ruleMarks_.assign(static_cast<size_t>(rules), 0);
}

void Breakpoints::setState(int32_t group, bool on) {
  uint8_t& marks = groupMarks_[static_cast<size_t>(group)];
  marks = on ? marks | kStateMark : marks & ~kStateMark;
}

bool Breakpoints::hasState(int32_t group) const {
  return (groupMarks_[static_cast<size_t>(group)] & kStateMark) != 0;
}

void Breakpoints::setRule(int32_t group, int32_t rule, bool on) {
  ruleMarks_[static_cast<size_t>(firstRule_[group] + rule)] = on ? 1 : 0;
  // The summary mark is recomputed from the group's rules, so empty() and holds can test the group
  // bytes alone.
  markGroupRules(group);
}

bool Breakpoints::hasRule(int32_t group, int32_t rule) const {
  return ruleMarks_[static_cast<size_t>(firstRule_[group] + rule)] != 0;
}

bool Breakpoints::empty() const {
  for (uint8_t marks : groupMarks_) {
    if (marks != 0) return false;
  }
  return true;
}

void Breakpoints::markGroupRules(int32_t group) {
  bool any = false;
  for (int32_t i = firstRule_[group]; i < firstRule_[group + 1]; ++i) {
    any = any || ruleMarks_[static_cast<size_t>(i)] != 0;
  }
  uint8_t& marks = groupMarks_[static_cast<size_t>(group)];
  marks = any ? marks | kRuleMark : marks & ~kRuleMark;
}

bool Breakpoints::holds(const StateTable& table, const RunState& run) const {
  if (halted(run)) return false;
  uint8_t marks = groupMarks(run.groupIndex);
  if (marks & kStateMark) return true;
  if (!(marks & kRuleMark)) return false;
  int32_t rule = chooseRule(table, run);
  return rule != kNoRuleIndex && hasRule(run.groupIndex, rule);
}
