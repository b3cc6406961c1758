/*
 * Indexes a checked task's rules by their offset in the rules text, and its states by name, so a
 * place in the rules file leads to a rule, its words and its transition. The constructor numbers
 * each rule within its group while walking the table, then sorts the rules by offset. wordAt
 * binary-searches that order. placesOf and haltingNames walk it in file order.
 */
#include "app/lsp/rules_map.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

RulesMap::RulesMap(const CheckedTask& checked)
    : table_(checked.task.table), text_(checked.task.rulesText) {
  // Each rule with its index within its group, then in file order.
  int32_t lastGroup = -1;
  int32_t index = 0;
  forEachRule(table_, [&](int32_t g, const Transition& rule) {
    // The counter restarts at 0 whenever the group changes. For example, groups 0, 0, 1 give
    // indexes 0, 1, 0, which transition() uses as the slot in the group's transitions.
    index = g == lastGroup ? index + 1 : 0;
    lastGroup = g;
    rules_.push_back(Rule{rule.sourceAt, g, index});
  });
  std::sort(rules_.begin(), rules_.end(),
            [](const Rule& a, const Rule& b) { return a.at < b.at; });
  for (int32_t i = 0; i < table_.groups.count(); ++i) {
    names_.insert(&table_.groups[i]->name, i);
  }
  readTo_ = text_.length();
  // After a failure in a rule of a task that was read, readTo_ stops at the start of the rule that
  // did not parse.
  if (checked.failure && checked.taskRead && checked.parsed.ruleAt >= 0) {
    readTo_ = checked.parsed.ruleAt;
  }
}

bool RulesMap::wordAt(int32_t offset, Hit* hit) const {
  auto after = std::upper_bound(
      rules_.begin(), rules_.end(), offset,
      [](int32_t at, const Rule& rule) { return at < rule.at; });
  // Only the last rule starting at or before offset can hold it. An offset at a word's end counts
  // as on the word, so a cursor just after a name finds it.
  if (after == rules_.begin()) return false;
  const Rule& rule = *(after - 1);
  RuleWords words = ruleWordsAt(text_, rule.at);
  for (int32_t w = 1; w <= words.count; ++w) {
    WordSpan span = wordSpan(words, w);
    if (span.begin <= offset && offset <= span.end) {
      *hit = Hit{&rule, words, w, span};
      return true;
    }
  }
  return false;
}

int32_t RulesMap::groupOf(const Text& name) const {
  int32_t found = names_.find(name);
  return found == NameIndex::kMissing ? -1 : found;
}

std::vector<WordSpan> RulesMap::placesOf(const Text& name) const {
  std::vector<WordSpan> places;
  int32_t group = groupOf(name);
  for (const Rule& rule : rules_) {
    const Transition& t = transition(rule);
    bool from = rule.group == group;
    // A rule whose next state is its own state adds both its state word and its next-state word.
    bool to = t.nextStateName.length() > 0 && t.nextStateName.equals(name);
    if (!from && !to) continue;
    RuleWords words = ruleWordsAt(text_, rule.at);
    if (from) places.push_back(wordSpan(words, kStateWord));
    if (to && words.count == kRuleWordCount) {
      places.push_back(wordSpan(words, kNextStateWord));
    }
  }
  return places;
}

std::vector<const Text*> RulesMap::haltingNames() const {
  std::vector<const Text*> names;
  std::unordered_set<std::string_view> seen;
  for (const Rule& rule : rules_) {
    const Text& next = transition(rule).nextStateName;
    // Empty names and names of states with rules are skipped. The string_view keys point into the
    // table's Texts, which outlive the set.
    if (next.length() == 0 || groupOf(next) >= 0) continue;
    std::string_view key(next.data(), static_cast<size_t>(next.length()));
    if (seen.insert(key).second) names.push_back(&next);
  }
  return names;
}
