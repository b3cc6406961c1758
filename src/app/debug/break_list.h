// BreakList: the debugger's breakpoints as the user gave them, in order:
// states (--break STATE, or the key B on a state) and lines of the rules
// file (--break LINE, --break FILE:LINE), with the Breakpoints of the
// machine they stand for. A line stands for every rule whose first word is
// on it. A state without rules may be given: the machine halts there, so
// it never holds, but it is listed.
#ifndef MULTITAPE_APP_DEBUG_BREAK_LIST_H_
#define MULTITAPE_APP_DEBUG_BREAK_LIST_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/print/line_index.h"
#include "app/print/printout.h"
#include "app/task/task.h"
#include "foundation/text.h"
#include "machine/breakpoints.h"

class BreakList {
 public:
  // Empty, for the task's loaded table and rules.
  explicit BreakList(const Task& task);
  BreakList(const BreakList&) = delete;
  BreakList& operator=(const BreakList&) = delete;

  // Adds what a value of --break names: digits are a line of the rules
  // file, FILE:LINE a line of the rules file named FILE (as the task file
  // names it, or its last part), anything else a state; digits or
  // FILE:LINE that name no line where a rule starts may still be a
  // state's name. False, with the mistake (one line, without the program's
  // name), when it names neither.
  bool add(const std::string& value, std::string* mistake);
  // Sets the breakpoint on the state of group `group`, or clears it.
  void toggleState(int32_t group);

  const Breakpoints& breakpoints() const { return breakpoints_; }
  size_t size() const { return places_.size(); }
  // "q1, rules.txt:17": each state's name and each line in the form the
  // status line gives the rule's place.
  void describe(Printout& out) const;
  // The place of a rule: the rules file as the task file names it, a
  // colon and the line of the rule's first word.
  void placeOf(const Transition& rule, Printout& out) const;
  int32_t lineOf(const Transition& rule) const;

 private:
  struct Place {
    const Text* state;  // a state's name, or null for a line
    int32_t group;      // the state's group, or kHalt
    int32_t line;       // a line of the rules file
  };

  bool addLine(const std::string& digits);
  bool addState(const std::string& name);
  bool namesRulesFile(const std::string& file) const;

  const Task& task_;
  LineIndex lines_;
  Breakpoints breakpoints_;
  std::vector<Place> places_;
};

#endif  // MULTITAPE_APP_DEBUG_BREAK_LIST_H_
