// Breakpoints: the places where something that steps a machine wants to
// stop: before any step taken in a given state, or before a given rule is
// applied. Made for one state table; a run holds at a breakpoint when the
// step it is about to take is in a marked state or takes a marked rule.
// The engine's runToBreakpoint (engine.h) steps a run up to one.
#ifndef MULTITAPE_MACHINE_BREAKPOINTS_H_
#define MULTITAPE_MACHINE_BREAKPOINTS_H_

#include <cstdint>
#include <vector>

#include "machine/run_state.h"
#include "machine/state_table.h"

class Breakpoints {
 public:
  // None yet, for the states and rules of the table (which must not
  // change afterwards).
  explicit Breakpoints(const StateTable& table);
  Breakpoints(const Breakpoints&) = delete;
  Breakpoints& operator=(const Breakpoints&) = delete;

  // The state of group `group`.
  void setState(int32_t group, bool on);
  bool hasState(int32_t group) const;
  // Rule `rule` of group `group`.
  void setRule(int32_t group, int32_t rule, bool on);
  bool hasRule(int32_t group, int32_t rule) const;
  bool empty() const;

  // Whether the step the run is about to take holds at a breakpoint: its
  // state is marked, or the rule chooseRule gives it is. A run that has
  // halted holds at none.
  bool holds(const StateTable& table, const RunState& run) const;

  // For the engine's loop: per group, kStateMark when the state is marked
  // and kRuleMark when one of its rules is; 0 for most.
  static constexpr uint8_t kStateMark = 1;
  static constexpr uint8_t kRuleMark = 2;
  uint8_t groupMarks(int32_t group) const { return groupMarks_[group]; }

 private:
  void markGroupRules(int32_t group);

  std::vector<uint8_t> groupMarks_;
  std::vector<int32_t> firstRule_;  // per group: its rules in ruleMarks_
  std::vector<uint8_t> ruleMarks_;  // per rule of the table, group by group
};

#endif  // MULTITAPE_MACHINE_BREAKPOINTS_H_
