/*
 * Turns --break values and the key B into debugger breakpoints, keeping two views in step:
 * places_, the list in the order given that describe prints, and breakpoints_, which the machine
 * checks. add decides whether a value is a line or a state name. addLine marks every rule that
 * starts on the line, addState marks the state's group, and toggleState later flips one state on
 * or off. Lines come from a LineIndex over the rules text, so lineOf and placeOf give the numbers
 * a user would type.
 */
#include "app/debug/break_list.h"

#include <charconv>
#include <cstddef>
#include <system_error>

#include "app/print/error_lines.h"
#include "foundation/text_conversion.h"

namespace {

// Empty text is not digits, so a value such as "x:" is never read as a line.
bool isDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The last part of a path: after its last slash or backslash.
std::string lastPart(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names compared with a slash and a backslash taken as the same.
bool sameName(const std::string& a, const std::string& b) {
  // Apart from slashes the bytes must match exactly, so "sub/r.txt" equals "sub\r.txt" but not
  // "SUB/r.txt".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    bool slashes =
        (a[i] == '/' || a[i] == '\\') && (b[i] == '/' || b[i] == '\\');
    if (a[i] != b[i] && !slashes) return false;
  }
  return true;
}

}  // namespace

BreakList::BreakList(const Task& task)
    : task_(task), lines_(task.rulesText), breakpoints_(task.table) {}

bool BreakList::add(const std::string& value, std::string* mistake) {
  std::string rulesFile = quotedForMessage(stringOf(task_.rulesName));
  std::string what = "--break " + quotedForMessage(value) + ": ";
  // The last colon splits FILE:LINE, so colons inside the file part stay there; a colon at
  // position 0 leaves no file part, and the whole value is looked up as a state.
  size_t colon = value.rfind(':');
  bool fileAndLine = colon != std::string::npos && colon > 0 &&
                     isDigits(value.substr(colon + 1));
  if (isDigits(value) ||
      (fileAndLine && namesRulesFile(value.substr(0, colon)))) {
    std::string digits = isDigits(value) ? value : value.substr(colon + 1);
    if (addLine(digits) || addState(value)) return true;
    *mistake = what + "no rule starts on line " + digits +
               " of the rules file " + rulesFile;
    return false;
  }
  if (addState(value)) return true;
  // Only a FILE:LINE whose file is not the rules file gets the file mistake; anything else is
  // reported as an unknown state.
  if (fileAndLine) {
    *mistake = what + quotedForMessage(value.substr(0, colon)) +
               " is not the rules file " + rulesFile;
  } else {
    *mistake = what + "the machine has no state of that name";
  }
  return false;
}

bool BreakList::addLine(const std::string& digits) {
  int32_t line = 0;
  const char* end = digits.data() + digits.size();
  std::from_chars_result read = std::from_chars(digits.data(), end, line);
  // Digits too large for int32_t, such as 99999999999, fail here and leave the value to addState.
  if (read.ec != std::errc() || read.ptr != end) return false;
  const StateTable& table = task_.table;
  bool found = false;
  for (int32_t g = 0; g < table.groups.count(); ++g) {
    const StateGroup& group = *table.groups[g];
    for (int32_t t = 0; t < group.transitions.count(); ++t) {
      // Several rules may start on one line; each of them gets its rule breakpoint.
      if (lineOf(*group.transitions[t]) != line) continue;
      breakpoints_.setRule(g, t, true);
      found = true;
    }
  }
  // Rule breakpoints are set again even when the line is already listed; only the list entry is
  // kept single.
  if (!found) return false;
  for (const Place& place : places_) {
    if (place.state == nullptr && place.line == line) return true;
  }
  places_.push_back(Place{nullptr, kHalt, line});
  return true;
}

bool BreakList::addState(const std::string& name) {
  Text wanted;
  appendString(wanted, name);
  const StateTable& table = task_.table;
  const Text* state = nullptr;
  int32_t group = kHalt;
  // Groups are searched first, so a state that has rules gets its group and a state breakpoint.
  for (int32_t g = 0; g < table.groups.count() && state == nullptr; ++g) {
    if (table.groups[g]->name.equals(wanted)) {
      state = &table.groups[g]->name;
      group = g;
    }
  }
  // A state without rules is named only as some rule's next state.
  for (int32_t g = 0; g < table.groups.count() && state == nullptr; ++g) {
    const StateGroup& rules = *table.groups[g];
    for (int32_t t = 0; t < rules.transitions.count(); ++t) {
      const Text& next = rules.transitions[t]->nextStateName;
      if (next.equals(wanted)) {
        state = &next;
        break;
      }
    }
  }
  if (state == nullptr) return false;
  for (const Place& place : places_) {
    if (place.state != nullptr && place.state->equals(wanted)) return true;
  }
  // A state found only as a next state keeps group kHalt: it is listed but sets no breakpoint.
  places_.push_back(Place{state, group, 0});
  if (group != kHalt) breakpoints_.setState(group, true);
  return true;
}

bool BreakList::namesRulesFile(const std::string& file) const {
  std::string rules = nameOf(task_.rulesName);
  return sameName(file, rules) || sameName(file, lastPart(rules));
}

void BreakList::toggleState(int32_t group) {
  // Only a state entry of this group counts here; a line entry on one of its rules stays listed.
  for (size_t i = 0; i < places_.size(); ++i) {
    if (places_[i].state != nullptr && places_[i].group == group) {
      places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(i));
      breakpoints_.setState(group, false);
      return;
    }
  }
  // A new entry goes at the end, so describe shows it after the places given before it.
  places_.push_back(Place{&task_.table.groups[group]->name, group, 0});
  breakpoints_.setState(group, true);
}

int32_t BreakList::lineOf(const Transition& rule) const {
  return lines_.lineOf(rule.sourceAt);
}

void BreakList::placeOf(const Transition& rule, Printout& out) const {
  out.userBytes(task_.rulesName)
      .programText(":" + std::to_string(lineOf(rule)));
}

void BreakList::describe(Printout& out) const {
  for (size_t i = 0; i < places_.size(); ++i) {
    if (i > 0) out.programText(", ");
    if (places_[i].state != nullptr) {
      out.userBytes(*places_[i].state);
    } else {
      out.userBytes(task_.rulesName)
          .programText(":" + std::to_string(places_[i].line));
    }
  }
}
