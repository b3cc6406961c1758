// The six words of a rule in the rules file, numbered from 1 in file order
// (state, read sets, separator, writes, moves, next state), as --explain
// and --check name them; and where they stand in the rules text.
#ifndef MULTITAPE_MACHINE_RULE_WORDS_H_
#define MULTITAPE_MACHINE_RULE_WORDS_H_

#include <cstdint>

#include "foundation/text.h"

enum RuleWord : int32_t {
  kStateWord = 1,
  kReadSetsWord = 2,
  kSeparatorWord = 3,
  kWritesWord = 4,
  kMovesWord = 5,
  kNextStateWord = 6,
};
constexpr int32_t kRuleWordCount = 6;

// The words of the rule that begins at offset `at` of the rules text, as
// the parser takes them: up to six, separated by blanks, over as many lines
// as they need. Word w (a RuleWord) is [start[w - 1], start[w - 1] +
// length[w - 1]); count is below six when the text ends first.
struct RuleWords {
  int32_t count = 0;
  int32_t start[kRuleWordCount];
  int32_t length[kRuleWordCount];
};
RuleWords ruleWordsAt(const Text& rules, int32_t at);

#endif  // MULTITAPE_MACHINE_RULE_WORDS_H_
