#include "machine/rule_words.h"

#include "foundation/token_reader.h"

RuleWords ruleWordsAt(const Text& rules, int32_t at) {
  RuleWords words;
  const char* bytes = rules.data();
  int32_t end = rules.length();
  int32_t i = at;
  while (words.count < kRuleWordCount) {
    while (i < end && TokenReader::isBlank(bytes[i])) ++i;
    if (i == end) break;
    words.start[words.count] = i;
    while (i < end && !TokenReader::isBlank(bytes[i])) ++i;
    words.length[words.count] = i - words.start[words.count];
    ++words.count;
  }
  return words;
}
