/*
 * Collects words by calling findWord repeatedly from the offset.
 */
#include "machine/rule_words.h"

#include "foundation/token_reader.h"

RuleWords ruleWordsAt(const Text& rules, int32_t at) {
  RuleWords words;
  int32_t i = at;
  while (words.count < kRuleWordCount) {
    WordSpan word = TokenReader::findWord(rules.data(), rules.length(), i);
    // An empty span means the text ended, leaving count below six.
    if (word.begin == word.end) break;
    words.start[words.count] = word.begin;
    words.length[words.count] = word.end - word.begin;
    ++words.count;
    i = word.end;
  }
  return words;
}
