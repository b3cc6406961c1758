// RulesMap: the rules of a checked task by where their words stand in the
// rules file (machine/rule_words.h), for what an editor asks about a
// place: the rule and word there, a state's rules and the rules going to
// it. Built over the table the check loaded (with a rule that does not
// parse, the rules before it), in file order.
#ifndef MULTITAPE_APP_LSP_RULES_MAP_H_
#define MULTITAPE_APP_LSP_RULES_MAP_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/diagnose/checked_task.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "machine/name_index.h"
#include "machine/rule_words.h"
#include "machine/state_table.h"

class RulesMap {
 public:
  explicit RulesMap(const CheckedTask& checked);
  RulesMap(const RulesMap&) = delete;
  RulesMap& operator=(const RulesMap&) = delete;

  struct Rule {
    int32_t at;  // Transition::sourceAt
    int32_t group;
    int32_t index;  // among its group's rules
  };
  // Every rule, in file order.
  const std::vector<Rule>& rules() const { return rules_; }
  const StateTable& table() const { return table_; }
  const Text& text() const { return text_; }
  const Transition& transition(const Rule& rule) const {
    return *table_.groups[rule.group]->transitions[rule.index];
  }
  // Where the rules could be read to: the end of the text, or the start
  // of the rule that did not parse.
  int32_t readTo() const { return readTo_; }

  // The word of a rule at offset (or ending there).
  struct Hit {
    const Rule* rule;
    RuleWords words;
    int32_t word;  // a RuleWord
    WordSpan span;
  };
  bool wordAt(int32_t offset, Hit* hit) const;

  // The group of a state with rules, or -1.
  int32_t groupOf(const Text& name) const;
  // Each place the name stands as a state: the state word of each of its
  // rules, the next-state word of each rule going to it, in file order.
  std::vector<WordSpan> placesOf(const Text& name) const;
  // The next states without rules, each once, in file order.
  std::vector<const Text*> haltingNames() const;

 private:
  const StateTable& table_;
  const Text& text_;
  std::vector<Rule> rules_;
  NameIndex names_;
  int32_t readTo_;
};

// Word w of a rule's words.
inline WordSpan wordSpan(const RuleWords& words, int32_t w) {
  int32_t begin = words.start[w - 1];
  return WordSpan{begin, begin + words.length[w - 1]};
}

#endif  // MULTITAPE_APP_LSP_RULES_MAP_H_
