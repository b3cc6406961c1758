/*
 * Warns about rules that load and run but probably do not do what was meant. warnAboutRules wraps
 * the table, the rules text, one LineIndex and the warning list in a CheckedRules, then runs seven
 * checks in a fixed order: short or line-spanning rules, ignored tails of read sets and writes,
 * bad moves, hidden rules, halting names close to real state names, states never entered, and a
 * start state with no rule for blank tapes. Each warning is placed at the line of the rule's
 * starting offset. WarningList later sorts by file and line, so the order of the checks only
 * decides the order of warnings on one line.
 */
#include "app/check/rule_warnings.h"

#include <algorithm>
#include <string>

#include "app/print/line_index.h"
#include "app/print/quoting.h"
#include "foundation/text_conversion.h"
#include "machine/near_names.h"
#include "machine/rule_words.h"
#include "machine/shadowed_rules.h"

namespace {

// What every check of the rules reads, and where its warnings go.
struct CheckedRules {
  const StateTable& table;
  const Text& text;
  LineIndex lines;
  WarningList& warnings;

  // sourceAt is where the rule begins in the rules text; ruleWordsAt reads the words from the same
  // offset.
  int32_t lineOf(const Transition& rule) const {
    return lines.lineOf(rule.sourceAt);
  }
  Printout& add(const Transition& rule) {
    return warnings.add(CheckedFile::kRules, lineOf(rule));
  }
};

// Calls f(group index, rule) for every rule, state by state.
template <typename F>
void forEachRule(const StateTable& table, F f) {
  for (int32_t g = 0; g < table.groups.count(); ++g) {
    const PtrList<Transition>& rules = table.groups[g]->transitions;
    for (int32_t t = 0; t < rules.count(); ++t) f(g, *rules[t]);
  }
}

// The rule's words as it took them, quoted.
void quoteWords(Printout& out, const Text& text, const RuleWords& words) {
  std::string all;
  for (int32_t w = 0; w < words.count; ++w) {
    // The words are joined by single blanks, whatever separated them in the file, so the quote
    // shows the rule on one line.
    if (w > 0) all += ' ';
    all += stringOf(text, words.start[w], words.start[w] + words.length[w]);
  }
  quote(out, all);
}

void warnAboutWords(CheckedRules& rules) {
  forEachRule(rules.table, [&](int32_t, const Transition& rule) {
    RuleWords words = ruleWordsAt(rules.text, rule.sourceAt);
    // A rule with fewer than kRuleWordCount words gets only this warning; the return skips the
    // check for running over lines.
    if (words.count < kRuleWordCount) {
      Printout& out = rules.add(rule);
      out.programText("the rule ");
      quoteWords(out, rules.text, words);
      out.programText(
          " has only " + counted(words.count, "word", "words") +
          ": the file ends before its next state, so the machine halts "
          "after this rule; give the rule its six words.\n");
      return;
    }
    int32_t first = rules.lineOf(rule);
    // kNextStateWord counts words from 1, so the index is one less. Only the words up to the next
    // state decide whether the rule spans lines.
    int32_t last = rules.lines.lineOf(words.start[kNextStateWord - 1]);
    // All words up to the next state are on the rule's first line, so nothing is reported.
    if (first == last) return;
    int32_t onFirst = 1;
    while (rules.lines.lineOf(words.start[onFirst]) == first) ++onFirst;
    Printout& out = rules.add(rule);
    out.programText("the rule ");
    quoteWords(out, rules.text, words);
    out.programText(
        " runs over lines " + std::to_string(first) + " to " +
        std::to_string(last) + " (" + counted(onFirst, "word", "words") +
        " on line " + std::to_string(first) + "), and the rest of line " +
        std::to_string(last) +
        " is skipped: give each rule its six words on a line of its "
        "own.\n");
  });
}

// A single comma after an empty last element (",," for two work tapes)
// says nothing that could be meant otherwise.
bool closesEmptyElement(const char* word, int32_t n, int32_t tail) {
  // Example: the word ",," with a one-byte tail has a comma before its last comma, so it is
  // skipped. The word "a," with the same tail is reported. The single word "," with tail 1 is also
  // skipped.
  return tail == 1 && word[n - 1] == ',' && (n == 1 || word[n - 2] == ',');
}

void warnAboutUnreadTails(CheckedRules& rules,
                          const std::vector<UnreadTail>& unread) {
  for (const UnreadTail& tail : unread) {
    RuleWords words = ruleWordsAt(rules.text, tail.ruleAt);
    // tail.word counts words from 1; the word's bytes are taken straight from the rules text at
    // its recorded start.
    const char* word = rules.text.data() + words.start[tail.word - 1];
    int32_t n = words.length[tail.word - 1];
    if (closesEmptyElement(word, n, tail.length)) continue;
    // The ignored part is the last tail.length bytes of the word.
    const char* rest = word + n - tail.length;
    bool sets = tail.word == kReadSetsWord;
    Printout& out = rules.warnings.add(CheckedFile::kRules,
                                       rules.lines.lineOf(tail.ruleAt));
    out.programText(sets ? "the read sets " : "the writes ");
    quote(out, word, n);
    out.programText(" (word " + std::to_string(tail.word) + ") end in ");
    quote(out, rest, tail.length);
    // Read sets have one element per tape and writes one per work tape, so the count in the
    // message depends on which word it is.
    int32_t tapes = sets ? rules.table.tapeCount : rules.table.workTapeCount;
    out.programText(" after the elements for " +
                    (sets ? counted(tapes, "tape", "tapes")
                          : counted(tapes, "work tape", "work tapes")) +
                    ", which is ignored: ");
    // A rest starting with a comma means extra elements. Otherwise the last element itself has
    // extra characters, and the advice depends on whether it is a read set or a write.
    if (*rest == ',') {
      out.programText(
          "remove it, or correct the tape counts of the task file.\n");
    } else if (sets) {
      out.programText("several symbols for one tape go in braces, as {ab}.\n");
    } else {
      out.programText("an element writes one symbol.\n");
    }
  }
}

bool isMove(char c) {
  return c == 'L' || c == 'R' || c == 'C';
}

void warnAboutMoves(CheckedRules& rules) {
  int32_t tapes = rules.table.tapeCount;
  forEachRule(rules.table, [&](int32_t, const Transition& rule) {
    const char* moves = rule.moves();
    // i stops at the first move that is not L, R or C. Only that first bad move is reported, and
    // the tape is named by its index i, counted from 0.
    int32_t i = 0;
    while (i < tapes && isMove(moves[i])) ++i;
    if (i == tapes) return;
    Printout& out = rules.add(rule);
    out.programText("the moves ");
    quote(out, moves, tapes);
    out.programText(" (word " + std::to_string(kMovesWord) + ") give ");
    // Only the one offending character is quoted, after the whole moves word.
    quote(out, moves + i, 1);
    out.programText(" for tape " + std::to_string(i) +
                    ", which is not L, R or C: the run fails when this rule is "
                    "taken; write one capital L, R or C per tape.\n");
  });
}

void warnAboutHiddenRules(CheckedRules& rules) {
  const PtrList<StateGroup>& groups = rules.table.groups;
  for (int32_t g = 0; g < groups.count(); ++g) {
    const StateGroup& group = *groups[g];
    // The search starts at rule 1 because the first rule of a state has no earlier rule to hide
    // it.
    for (int32_t t = 1; t < group.transitions.count(); ++t) {
      // shadowingRule gives the index of an earlier rule of the group that hides rule t, or
      // kNoRuleIndex. Only that one hiding rule is named in the warning.
      int32_t earlier = shadowingRule(group, t);
      if (earlier == kNoRuleIndex) continue;
      const Transition& hiding = *group.transitions[earlier];
      Printout& out = rules.add(*group.transitions[t]);
      out.programText("this rule of state ");
      quote(out, group.name);
      out.programText(" can never be taken: the rule on line " +
                      std::to_string(rules.lineOf(hiding)) + ", ");
      quoteRule(out, group, hiding);
      out.programText(
          ", comes before it and accepts all that it accepts; put the more "
          "special rule first, or remove one of them.\n");
    }
  }
}

bool haltsNamed(const Transition& rule) {
  // A halt with a non-empty name means the rule names a next state that has no rules. This is the
  // case where a mistyped state name may be hiding.
  return rule.nextGroupIndex == kHalt && rule.nextStateName.length() > 0;
}

// How many near states a warning names; it counts the rest.
const size_t kNearNamed = 3;

// "the state 'scan' (line 5)", or "the states 'q0' (line 1) and 'q1'
// (line 2)", naming up to kNearNamed.
void nameStates(CheckedRules& rules, Printout& out,
                const std::vector<int32_t>& found) {
  out.programText(found.size() == 1 ? "the state " : "the states ");
  // Example: five near states give three quoted names, then " and 2 more".
  size_t named = std::min(found.size(), kNearNamed);
  for (size_t i = 0; i < named; ++i) {
    // When every found state is named, the last one follows " and ". When some are left over, all
    // named ones are joined by commas and the rest is counted after them.
    if (i > 0) out.programText(i + 1 == found.size() ? " and " : ", ");
    const StateGroup& state = *rules.table.groups[found[i]];
    quote(out, state.name);
    // A state is placed at the line of its first rule.
    out.programText(" (line " +
                    std::to_string(rules.lineOf(*state.transitions[0])) + ")");
  }
  if (named < found.size()) {
    out.programText(" and " + std::to_string(found.size() - named) + " more");
  }
}

void warnAboutNearNames(CheckedRules& rules) {
  bool anyHalt = false;
  forEachRule(rules.table, [&](int32_t, const Transition& rule) {
    anyHalt = anyHalt || haltsNamed(rule);
  });
  // NearNames is built only when at least one rule halts by name, since no other rule can get this
  // warning.
  if (!anyHalt) return;
  const PtrList<StateGroup>& groups = rules.table.groups;
  NearNames near(groups);
  forEachRule(rules.table, [&](int32_t, const Transition& rule) {
    if (!haltsNamed(rule)) return;
    std::vector<int32_t> found = near.find(rule.nextStateName);
    if (found.empty()) return;
    Printout& out = rules.add(rule);
    out.programText("the next state ");
    quote(out, rule.nextStateName);
    out.programText(" has no rules, so the machine halts there; it ");
    if (found.size() == 1) {
      const Text& name = groups[found[0]]->name;
      // A distance of 0 from nameDistance is worded as a difference of letter case alone; any
      // other match is called nearly the same.
      bool caseOnly = nameDistance(name, rule.nextStateName) == 0;
      out.programText(caseOnly ? "differs only in letter case from "
                               : "is nearly the same as ");
      nameStates(rules, out, found);
      out.programText(", which has rules: write ");
      quote(out, name);
      out.programText(
          " to go on there, or choose a halting name less like it.\n");
      return;
    }
    out.programText("is nearly the same as ");
    nameStates(rules, out, found);
    out.programText(
        ", which have rules: write the name of the one to go on in, or "
        "choose a halting name less like them.\n");
  });
}

void warnAboutStatesNotEntered(CheckedRules& rules) {
  const PtrList<StateGroup>& groups = rules.table.groups;
  std::vector<bool> entered(static_cast<size_t>(groups.count()), false);
  forEachRule(rules.table, [&](int32_t g, const Transition& rule) {
    // A rule that stays in its own state does not count as entering it, so a state reached only
    // from itself is still reported.
    if (rule.nextGroupIndex != kHalt && rule.nextGroupIndex != g) {
      entered[rule.nextGroupIndex] = true;
    }
  });
  // Group 0 is the start state and is entered without a rule, so the check begins at group 1.
  for (int32_t g = 1; g < groups.count(); ++g) {
    if (entered[g]) continue;
    Printout& out = rules.add(*groups[g]->transitions[0]);
    out.programText("no rule of another state leads to the state ");
    quote(out, groups[g]->name);
    out.programText(
        ", and it is not the start state, so its rules are never taken: "
        "correct the next state of the rule that should lead there, or "
        "remove its rules.\n");
  }
}

void warnAboutStart(CheckedRules& rules) {
  const PtrList<StateGroup>& groups = rules.table.groups;
  // With no states there is no start state, so there is nothing to check.
  if (groups.count() == 0) return;
  Text row;
  // The row holds one '#' per tape, which is what every head reads at the first step.
  // findTransition finds out whether any rule of the start state accepts it.
  for (int32_t i = 0; i < rules.table.tapeCount; ++i) row.appendChar('#');
  const StateGroup& start = *groups[0];
  if (findTransition(start, row) != kNoRuleIndex) return;
  Printout& out = rules.add(*start.transitions[0]);
  out.programText("no rule of the start state ");
  quote(out, start.name);
  out.programText(
      " accepts '#' on every tape, where every head starts, so the first "
      "step fails: give it a rule that reads '#', or an empty element, on "
      "every tape.\n");
}

}  // namespace

void warnAboutRules(const StateTable& table, const Text& rules,
                    const std::vector<UnreadTail>& unread,
                    WarningList& warnings) {
  // One LineIndex is built over the rules text and shared by every check.
  CheckedRules checked{table, rules, LineIndex(rules), warnings};
  warnAboutWords(checked);
  warnAboutUnreadTails(checked, unread);
  warnAboutMoves(checked);
  warnAboutHiddenRules(checked);
  warnAboutNearNames(checked);
  warnAboutStatesNotEntered(checked);
  warnAboutStart(checked);
}
