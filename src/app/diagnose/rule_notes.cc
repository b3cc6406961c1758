/*
 * Adds notes about a rules file that loaded: the named halting states the machine can reach, and
 * the symbols rules read that neither the starting tapes nor any rule's writes supply. Both passes
 * walk every rule with forEachRule and keep, for each name or byte, the rule with the smallest
 * sourceAt. Each note is placed on that rule's line and on one of its words. noteAboutRules builds
 * one LineIndex for both passes and runs the symbol pass only when the starting tapes are known.
 */
#include "app/diagnose/rule_notes.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/print/line_index.h"
#include "app/print/quoting.h"
#include "machine/rule_words.h"

namespace {

// Word w (a RuleWord) of the rule that begins at `at`.
WordSpan ruleWord(const Text& rules, int32_t at, int32_t w) {
  // If the rule took fewer than w words, an empty span at the rule's start is returned instead of
  // reading past words.count.
  RuleWords words = ruleWordsAt(rules, at);
  if (words.count < w) return WordSpan{at, at};
  int32_t begin = words.start[w - 1];
  return WordSpan{begin, begin + words.length[w - 1]};
}

void noteHaltingStates(const StateTable& table, const Text& rules,
                       const LineIndex& lines, const std::vector<bool>& reached,
                       WarningList& notes) {
  // The first rule in the file leading to each halting name.
  std::unordered_map<std::string_view, const Transition*> first;
  // Only rules of reached states that halt under a non-empty name are kept; unnamed halts are
  // skipped.
  forEachRule(table, [&](int32_t g, const Transition& rule) {
    if (!reached[g] || rule.nextGroupIndex != kHalt ||
        rule.nextStateName.length() == 0) {
      return;
    }
    const Text& name = rule.nextStateName;
    // The key views the rule's own name bytes, so the map does not own them; the table outlives
    // the map within this call.
    std::string_view key(name.data(), static_cast<size_t>(name.length()));
    // emplace keeps an existing entry, and the comparison below then keeps the smaller sourceAt,
    // whatever order forEachRule visits rules in.
    auto known = first.emplace(key, &rule);
    if (rule.sourceAt < known.first->second->sourceAt) {
      known.first->second = &rule;
    }
  });
  // Notes come out in the unordered map's order, not in order of lines.
  for (const auto& halting : first) {
    const Transition& rule = *halting.second;
    Printout& out = notes.note(CheckedFile::kRules, lines.lineOf(rule.sourceAt),
                               ruleWord(rules, rule.sourceAt, kNextStateWord));
    out.programText("the machine halts in the state ");
    quote(out, rule.nextStateName);
    out.programText("\n");
  }
}

// Which bytes a run can meet on a tape without reading them first: '#',
// the blank '^', those of the tapes it starts with and those that a rule
// writes (a copy moves a symbol that is there already).
void markGivenSymbols(const StateTable& table, const PtrList<Tape>& tapes,
                      bool given[256]) {
  // '#' and '^' are marked whatever the tapes and rules hold.
  given[static_cast<unsigned char>('#')] = true;
  given[static_cast<unsigned char>('^')] = true;
  for (int32_t i = 0; i < tapes.count(); ++i) {
    const Text& cells = tapes[i]->cells;
    for (int32_t c = 0; c < cells.length(); ++c) {
      // The cast to unsigned char makes bytes above 127 index slots 128 to 255 rather than
      // negative ones.
      given[static_cast<unsigned char>(cells.data()[c])] = true;
    }
  }
  forEachRule(table, [&](int32_t, const Transition& rule) {
    // Only work tapes are looked at, and only a negative action is counted as writing a symbol.
    for (int32_t w = 0; w < table.workTapeCount; ++w) {
      int32_t action = rule.writeAction(w);
      if (action < 0) {
        given[static_cast<unsigned char>(writtenSymbol(action, nullptr))] =
            true;
      }
    }
  });
}

// The symbols read that are not given, each with the place of the first
// rule in the file that reads it, ordered by that place, then by byte.
std::vector<std::pair<int32_t, unsigned char>> symbolsNotGiven(
    const StateTable& table, const bool given[256]) {
  // For each byte, the smallest sourceAt of a rule that reads it, or -1 for none.
  int32_t firstAt[256];
  std::fill(firstAt, firstAt + 256, -1);
  forEachRule(table, [&](int32_t, const Transition& rule) {
    const char* text = rule.listingText.data();
    for (int32_t i = 0; i < table.tapeCount; ++i) {
      // Each tape's read set is a range of bytes within the rule's listingText.
      for (int32_t at = rule.readSetStart(i); at < rule.readSetEnd(i); ++at) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        if (given[c]) continue;
        if (firstAt[c] < 0 || rule.sourceAt < firstAt[c]) {
          firstAt[c] = rule.sourceAt;
        }
      }
    }
  });
  std::vector<std::pair<int32_t, unsigned char>> found;
  for (int c = 0; c < 256; ++c) {
    if (firstAt[c] >= 0) {
      found.emplace_back(firstAt[c], static_cast<unsigned char>(c));
    }
  }
  // Pairs sort by place, then by byte. For example, (40,'x'), (12,'z') and (12,'a') become
  // (12,'a'), (12,'z'), (40,'x').
  std::sort(found.begin(), found.end());
  return found;
}

void noteSymbolsNotGiven(const StateTable& table, const Text& rules,
                         const LineIndex& lines, const PtrList<Tape>& tapes,
                         WarningList& notes) {
  // Starts all false; markGivenSymbols only ever sets entries.
  bool given[256] = {};
  markGivenSymbols(table, tapes, given);
  std::vector<std::pair<int32_t, unsigned char>> found =
      symbolsNotGiven(table, given);
  // A run of equal places becomes one note, so the symbols first read by the same rule share it.
  for (size_t i = 0; i < found.size();) {
    size_t end = i;
    while (end < found.size() && found[end].first == found[i].first) ++end;
    int32_t at = found[i].first;
    Printout& out = notes.note(CheckedFile::kRules, lines.lineOf(at),
                               ruleWord(rules, at, kReadSetsWord));
    for (size_t k = i; k < end; ++k) {
      // Commas separate the symbols and ' and ' comes before the last, as in 'a', 'b' and 'c'.
      if (k > i) out.programText(k + 1 == end ? " and " : ", ");
      char symbol = static_cast<char>(found[k].second);
      quote(out, &symbol, 1);
    }
    out.programText(end - i == 1 ? " is read here but nothing writes it and "
                                   "no input holds it; the blank is '^'\n"
                                 : " are read here but nothing writes them "
                                   "and no input holds them; the blank is "
                                   "'^'\n");
    i = end;
  }
}

}  // namespace

void noteAboutRules(const StateTable& table, const Text& rules,
                    const std::vector<bool>& reached,
                    const PtrList<Tape>* tapes, WarningList& warnings) {
  // One line index serves both passes.
  LineIndex lines(rules);
  noteHaltingStates(table, rules, lines, reached, warnings);
  if (tapes != nullptr) {
    noteSymbolsNotGiven(table, rules, lines, *tapes, warnings);
  }
}
