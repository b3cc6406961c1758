/*
 * Guesses the tape counts a rules text is written for from its first rule, then accepts them only
 * if every rule parses under them in a fresh table. countsOfFirstRule takes the tape count from
 * the letters of the moves word and the work tape count from the commas of the writes word.
 * findWrittenCounts drops counts that equal the given ones or do not fit. tapesInAll and
 * countsThatDiffer word the result for explainRule.
 */
#include "app/task/written_counts.h"

#include <vector>

#include "app/print/quoting.h"
#include "app/task/task.h"
#include "foundation/token_reader.h"
#include "machine/rule_words.h"
#include "machine/rules_parser.h"
#include "machine/state_table.h"

namespace {

// Where the first rule begins, past the comments, as the parser reads
// them; -1 when the text holds no rule.
int32_t firstRuleAt(const Text& rules) {
  const char* bytes = rules.data();
  int32_t n = rules.length();
  // Words that begin with a backslash are comments: the rest of their line is skipped, past its
  // line feed. A text whose first line is such a comment gives the start of the first word on the
  // next line.
  for (int32_t at = 0;;) {
    WordSpan word = TokenReader::findWord(bytes, n, at);
    if (word.begin == word.end) return -1;
    if (bytes[word.begin] != '\\') return word.begin;
    at = word.end;
    while (at < n && bytes[at] != '\n') ++at;
    ++at;
  }
}

bool isMoveLetter(char c) {
  return c == 'L' || c == 'R' || c == 'C' || c == 'l' || c == 'r' || c == 'c';
}

// Whether every rule parses with the counts and leaves nothing unread.
bool fits(const Text& rules, TapeCounts counts) {
  StateTable table(counts.tapes, counts.work);
  TokenReader reader(rules);
  std::vector<UnreadTail> unread;
  // The candidate counts get a fresh table; a parse failure means they do not fit.
  if (parseRules(reader, table, nullptr, &unread) != nullptr) return false;
  for (const UnreadTail& tail : unread) {
    // Unread tails are allowed only where they close an empty element.
    if (!closesEmptyElement(rules, tail)) return false;
  }
  return true;
}

}  // namespace

bool countsOfFirstRule(const Text& rules, TapeCounts* counts) {
  int32_t at = firstRuleAt(rules);
  if (at < 0) return false;
  RuleWords words = ruleWordsAt(rules, at);
  // A rule with fewer words than the moves word's number gives no counts.
  if (words.count < kMovesWord) return false;
  const char* moves = rules.data() + words.start[kMovesWord - 1];
  int32_t tapes = words.length[kMovesWord - 1];
  if (tapes > kMaxTapes) return false;
  for (int32_t i = 0; i < tapes; ++i) {
    if (!isMoveLetter(moves[i])) return false;
  }
  const char* writes = rules.data() + words.start[kWritesWord - 1];
  int32_t n = words.length[kWritesWord - 1];
  int32_t commas = 0;
  for (int32_t i = 0; i < n; ++i) commas += writes[i] == ',' ? 1 : 0;
  // A comma at the end closes an empty element only after another comma
  // (",," for two work tapes); after a symbol it says too little.
  int32_t work = commas + 1;
  // Example: writes "a,b" has 1 comma, so 2 work tapes; ",," has 2 commas and ends in a comma
  // after a comma, so 2; "a," ends in a comma after a symbol and gives no counts.
  if (writes[n - 1] == ',') {
    if (n > 1 && writes[n - 2] != ',') return false;
    work = commas;
  }
  // More work tapes than tapes leaves no input tape count that could be right.
  if (work > tapes) return false;
  counts->tapes = tapes;
  counts->work = work;
  return true;
}

bool findWrittenCounts(const Text& rules, TapeCounts given,
                       TapeCounts* written) {
  TapeCounts counts;
  if (!countsOfFirstRule(rules, &counts)) return false;
  // Counts equal to the given ones cannot be the cause, so they are not reported.
  if (counts.tapes == given.tapes && counts.work == given.work) return false;
  if (!fits(rules, counts)) return false;
  *written = counts;
  return true;
}

std::string tapesInAll(TapeCounts counts) {
  return counted(counts.tapes, "tape", "tapes") + " in all (" +
         std::to_string(counts.inputs()) + " input + " +
         std::to_string(counts.work) + " work)";
}

std::string countsThatDiffer(TapeCounts given, TapeCounts written) {
  std::string inputs =
      counted(given.inputs(), "input tape", "input tapes") + " (item 2)";
  std::string work =
      counted(given.work, "work tape", "work tapes") + " (item 4)";
  if (given.inputs() == written.inputs()) return work;
  if (given.work == written.work) return inputs;
  return inputs + " and " + work;
}
