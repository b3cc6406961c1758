/*
 * Produces the warnings about a loaded rules file, checking each rule in the order of the file. It
 * looks for rules too short or spread over lines, unread tails of read sets or writes, bad move
 * letters, rules hidden by an earlier rule of the same state, and halting names close to a state's
 * name or shaped like a moves word. It also warns about unreached states and about a start state
 * that cannot take its first step. CheckedRules bundles the table, text, line index and warning
 * list every check shares. warnAboutRules sorts all rules by sourceAt and merges in the unread
 * tails, so warnings printed as they are found come in order of lines.
 */
#include "app/diagnose/rule_warnings.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/print/line_index.h"
#include "app/print/quoting.h"
#include "foundation/text_conversion.h"
#include "machine/near_names.h"
#include "machine/rule_words.h"
#include "machine/shadowed_rules.h"
#include "machine/two_edit_names.h"

namespace {

// What every check of the rules reads, and where its warnings go.
struct CheckedRules {
  // References only: the table, text and list must outlive this struct, which its local use in
  // warnAboutRules ensures.
  const StateTable& table;
  const Text& text;
  // Built once per call to map byte offsets to line numbers.
  LineIndex lines;
  WarningList& warnings;

  int32_t lineOf(const Transition& rule) const {
    return lines.lineOf(rule.sourceAt);
  }
  Printout& add(const Transition& rule, WordSpan about) {
    return warnings.add(CheckedFile::kRules, lineOf(rule), about);
  }
};

// Word w (a RuleWord) of a rule's words.
WordSpan wordOf(const RuleWords& words, int32_t w) {
  // w is 1-based like the RuleWord constants, and the caller must keep it within words.count.
  int32_t begin = words.start[w - 1];
  return WordSpan{begin, begin + words.length[w - 1]};
}

// All the words a rule took.
WordSpan allWords(const RuleWords& words) {
  // Spans from the first word's start to the last word's end, blanks and line breaks between
  // included; needs at least one word.
  WordSpan last = wordOf(words, words.count);
  return WordSpan{words.start[0], last.end};
}

// The rule's words as it took them, quoted.
void quoteWords(Printout& out, const Text& text, const RuleWords& words) {
  // Joins the words with single spaces, so a rule spread over lines is quoted as it was taken.
  std::string all;
  for (int32_t w = 0; w < words.count; ++w) {
    if (w > 0) all += ' ';
    all += stringOf(text, words.start[w], words.start[w] + words.length[w]);
  }
  quote(out, all);
}

void warnAboutWords(CheckedRules& rules, const Transition& rule,
                    const RuleWords& words) {
  // A short rule is reported once, and the line check is skipped, since there is no next-state
  // word to look at.
  if (words.count < kRuleWordCount) {
    Printout& out = rules.add(rule, allWords(words));
    out.programText("the rule ");
    quoteWords(out, rules.text, words);
    out.programText(
        " has only " + counted(words.count, "word", "words") +
        ": the file ends before its next state, so the machine halts "
        "after this rule; give the rule its six words.\n");
    return;
  }
  int32_t first = rules.lineOf(rule);
  // The rule is on one line when its next-state word is on the line of its first word.
  int32_t last = rules.lines.lineOf(words.start[kNextStateWord - 1]);
  if (first == last) return;
  int32_t onFirst = 1;
  while (rules.lines.lineOf(words.start[onFirst]) == first) ++onFirst;
  Printout& out = rules.add(rule, allWords(words));
  out.programText("the rule ");
  quoteWords(out, rules.text, words);
  out.programText(" runs over lines " + std::to_string(first) + " to " +
                  std::to_string(last) + " (" +
                  counted(onFirst, "word", "words") + " on line " +
                  std::to_string(first) + "), and the rest of line " +
                  std::to_string(last) +
                  " is skipped: give each rule its six words on a line of its "
                  "own.\n");
}

void warnAboutUnreadTail(CheckedRules& rules, const UnreadTail& tail) {
  // A tail that only closes an empty element is not warned about.
  if (closesEmptyElement(rules.text, tail)) return;
  RuleWords words = ruleWordsAt(rules.text, tail.ruleAt);
  const char* word = rules.text.data() + words.start[tail.word - 1];
  int32_t n = words.length[tail.word - 1];
  // The tail is the last tail.length bytes of the word. For example, the word 'ab,c' with a tail
  // of 2 gives ',c'.
  const char* rest = word + n - tail.length;
  bool sets = tail.word == kReadSetsWord;
  int32_t restAt = static_cast<int32_t>(rest - rules.text.data());
  Printout& out =
      rules.warnings.add(CheckedFile::kRules, rules.lines.lineOf(tail.ruleAt),
                         WordSpan{restAt, restAt + tail.length});
  out.programText(sets ? "the read sets " : "the writes ");
  quote(out, word, n);
  out.programText(" (word " + std::to_string(tail.word) + ") end in ");
  quote(out, rest, tail.length);
  // Read sets cover every tape and writes only the work tapes, so the count named differs.
  int32_t tapes = sets ? rules.table.tapeCount : rules.table.workTapeCount;
  out.programText(" after the elements for " +
                  (sets ? counted(tapes, "tape", "tapes")
                        : counted(tapes, "work tape", "work tapes")) +
                  ", which is ignored: ");
  // A leading comma means an element past the count; otherwise the advice depends on which word it
  // is.
  if (*rest == ',') {
    out.programText(
        "remove it, or correct the tape counts of the task file.\n");
  } else if (sets) {
    out.programText("several symbols for one tape go in braces, as {ab}.\n");
  } else {
    out.programText("an element writes one symbol.\n");
  }
}

bool isMove(char c) {
  return c == 'L' || c == 'R' || c == 'C';
}

void warnAboutMoves(CheckedRules& rules, const Transition& rule,
                    const RuleWords& words) {
  int32_t tapes = rules.table.tapeCount;
  const char* moves = rule.moves();
  int32_t i = 0;
  while (i < tapes && isMove(moves[i])) ++i;
  if (i == tapes) return;
  Printout& out = rules.add(rule, wordOf(words, kMovesWord));
  out.programText("the moves ");
  quote(out, moves, tapes);
  out.programText(" (word " + std::to_string(kMovesWord) + ") give ");
  quote(out, moves + i, 1);
  // The tape is printed as its 0-based index i.
  out.programText(" for tape " + std::to_string(i) +
                  ", which is not L, R or C: the run fails when this rule is "
                  "taken; write one capital L, R or C per tape.\n");
}

void warnAboutHiddenRule(CheckedRules& rules, const StateGroup& group,
                         int32_t t, const RuleWords& words) {
  // A state's first rule has no earlier rule that could hide it.
  if (t == 0) return;
  int32_t earlier = shadowingRule(group, t);
  if (earlier == kNoRuleIndex) return;
  const Transition& hiding = *group.transitions[earlier];
  Printout& out = rules.add(*group.transitions[t], allWords(words));
  out.programText("this rule of state ");
  quote(out, group.name);
  out.programText(" can never be taken: the rule on line " +
                  std::to_string(rules.lineOf(hiding)) + ", ");
  quoteRule(out, group, hiding);
  out.programText(
      ", comes before it and accepts all that it accepts; put the more "
      "special rule first, or remove one of them.\n");
}

bool haltsNamed(const Transition& rule) {
  return rule.nextGroupIndex == kHalt && rule.nextStateName.length() > 0;
}

// How many near states a warning names; it counts the rest.
const size_t kNearNamed = 3;

// "the state 'scan' (line 5)", or "the states 'q0' (line 1) and 'q1'
// (line 2)", naming up to kNearNamed.
void nameStates(CheckedRules& rules, Printout& out,
                const std::vector<int32_t>& found) {
  out.programText(found.size() == 1 ? "the state " : "the states ");
  // At most kNearNamed names are given. Five found give three names, joined by commas, then ' and
  // 2 more'.
  size_t named = std::min(found.size(), kNearNamed);
  for (size_t i = 0; i < named; ++i) {
    // ' and ' comes only before the very last state found, so a shortened list uses commas
    // throughout.
    if (i > 0) out.programText(i + 1 == found.size() ? " and " : ", ");
    const StateGroup& state = *rules.table.groups[found[i]];
    quote(out, state.name);
    // A state's line is the line of its first rule.
    out.programText(" (line " +
                    std::to_string(rules.lineOf(*state.transitions[0])) + ")");
  }
  if (named < found.size()) {
    out.programText(" and " + std::to_string(found.size() - named) + " more");
  }
}

// The states with rules near a halting name: those one slip away or the
// same but for letter case (machine/near_names.h), else those two slips
// away (machine/two_edit_names.h), those kept for the next rules going to
// the same name.
class NearStates {
 public:
  explicit NearStates(const PtrList<StateGroup>& groups)
      : groups_(groups), near_(groups) {}

  // Close names come first. Two-slip answers are cached by name, since many rules may lead to the
  // same halting name. The keys view the rules' own nextStateName bytes.
  std::vector<int32_t> find(const Text& name) {
    std::vector<int32_t> found = near_.find(name);
    if (!found.empty()) return found;
    std::string_view key(name.data(), static_cast<size_t>(name.length()));
    auto known = twoSlips_.find(key);
    if (known != twoSlips_.end()) return known->second;
    // TwoEditNames is built only when some name has no one-slip neighbour.
    if (!twoEdits_) twoEdits_.reset(new TwoEditNames(groups_));
    found = twoEdits_->find(name);
    twoSlips_.emplace(key, found);
    return found;
  }

 private:
  const PtrList<StateGroup>& groups_;
  NearNames near_;
  std::unique_ptr<TwoEditNames> twoEdits_;  // made when first needed
  // Two slips: the answers by name (the names of the rules' next states).
  std::unordered_map<std::string_view, std::vector<int32_t>> twoSlips_;
};

// A fix for each state named: its name written in the next state's place.
void fixNearName(CheckedRules& rules, const std::vector<int32_t>& found,
                 WordSpan next) {
  // One replacement is offered per named state, with the same limit of kNearNamed as the message.
  size_t named = std::min(found.size(), kNearNamed);
  for (size_t i = 0; i < named; ++i) {
    const Text& name = rules.table.groups[found[i]]->name;
    std::string with = stringOf(name, 0, name.length());
    rules.warnings.addFix(WarningFix{"write '" + with + "'", next, with});
  }
}

void warnAboutNearName(CheckedRules& rules, NearStates& near,
                       const Transition& rule, const RuleWords& words) {
  const PtrList<StateGroup>& groups = rules.table.groups;
  // Only halts under a non-empty name are compared with the states' names.
  if (!haltsNamed(rule)) return;
  std::vector<int32_t> found = near.find(rule.nextStateName);
  if (found.empty()) return;
  WordSpan next = wordOf(words, kNextStateWord);
  Printout& out = rules.add(rule, next);
  fixNearName(rules, found, next);
  out.programText("the next state ");
  quote(out, rule.nextStateName);
  out.programText(" has no rules, so the machine halts there; it ");
  if (found.size() == 1) {
    const Text& name = groups[found[0]]->name;
    // A distance of 0 from a found name is taken to mean the names differ only in letter case.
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
}

bool isMoveLetter(char c) {
  return isMove(c) || c == 'l' || c == 'r' || c == 'c';
}

// A halting next state of as many letters L, R, C as there are tapes: the
// moves word written twice, or a word before it missing.
// The fix of a moves word in the next state's place when the two words
// differ: the moves and the next state swapped.
void fixMovesAsNextState(CheckedRules& rules, const RuleWords& words) {
  WordSpan moves = wordOf(words, kMovesWord);
  WordSpan next = wordOf(words, kNextStateWord);
  const Text& text = rules.text;
  std::string first = stringOf(text, moves.begin, moves.end);
  std::string second = stringOf(text, next.begin, next.end);
  // Equal words mean the moves word was written twice; swapping them would change nothing, so no
  // replacement is offered.
  if (first == second) return;
  // The bytes between the two words are kept. For example, moves 'q2', then a blank, then next
  // state 'RL' become 'RL q2'.
  std::string with = second + stringOf(text, moves.end, next.begin) + first;
  rules.warnings.addFix(WarningFix{"swap the moves and the next state",
                                   WordSpan{moves.begin, next.end}, with});
}

void warnAboutMovesAsNextState(CheckedRules& rules, const Transition& rule,
                               const RuleWords& words) {
  int32_t tapes = rules.table.tapeCount;
  const Text& name = rule.nextStateName;
  // Needs a named halt of exactly tapeCount letters, each L, R or C in either case.
  if (!haltsNamed(rule) || name.length() != tapes) return;
  for (int32_t i = 0; i < tapes; ++i) {
    if (!isMoveLetter(name.data()[i])) return;
  }
  Printout& out = rules.add(rule, wordOf(words, kNextStateWord));
  fixMovesAsNextState(rules, words);
  out.programText("the next state ");
  quote(out, name);
  out.programText(" looks like a moves word; is a word missing or doubled?\n");
}

void warnAboutUnreachedState(CheckedRules& rules, int32_t g,
                             const RuleWords& words) {
  const PtrList<StateGroup>& groups = rules.table.groups;
  Printout& out =
      rules.add(*groups[g]->transitions[0], wordOf(words, kStateWord));
  out.programText("the start state ");
  quote(out, groups[0]->name);
  out.programText(" never reaches the state ");
  quote(out, groups[g]->name);
  out.programText(
      " (no rule of a state it reaches leads there), so its rules are "
      "never taken: correct the next state of the rule that should lead "
      "there, or remove its rules.\n");
}

// Whether no rule of the start state accepts '#' on every tape.
bool startFailsAtOnce(const StateTable& table) {
  // With no states there is no start state to test; warnAboutNoRules reports that case.
  if (table.groups.count() == 0) return false;
  Text row;
  // A row of '#' for every tape is what each head reads before the first step, and the start
  // state's rules are asked for a match.
  for (int32_t i = 0; i < table.tapeCount; ++i) row.appendChar('#');
  return findTransition(*table.groups[0], row) == kNoRuleIndex;
}

void warnAboutStart(CheckedRules& rules, const RuleWords& words) {
  const StateGroup& start = *rules.table.groups[0];
  Printout& out = rules.add(*start.transitions[0], wordOf(words, kStateWord));
  out.programText("no rule of the start state ");
  quote(out, start.name);
  out.programText(
      " accepts '#' on every tape, where every head starts, so the first "
      "step fails: give it a rule that reads '#', or an empty element, on "
      "every tape.\n");
}

void warnAboutNoRules(CheckedRules& rules) {
  if (rules.table.groups.count() > 0) return;
  // About the file's first word (a comment's), if any, on line 1 or not.
  const Text& text = rules.text;
  WordSpan first = TokenReader::findWord(text.data(), text.length(), 0);
  if (rules.lines.lineOf(first.begin) != 1) first = WordSpan{0, 0};
  rules.warnings.add(CheckedFile::kRules, 1, first)
      .programText(
          "the file holds no rules, so a run ends at once, without a step, "
          "and writes no output file: write the machine's rules, six words "
          "each (a line whose first word begins with '\\' is a "
          "comment).\n");
}

bool anyHaltsNamed(const StateTable& table) {
  bool any = false;
  forEachRule(table, [&](int32_t, const Transition& rule) {
    any = any || haltsNamed(rule);
  });
  return any;
}

// A rule by its state and its place among the state's rules.
struct RulePlace {
  int32_t at;  // Transition::sourceAt
  int32_t group;
  int32_t index;
};

// Every rule, in the order of the file. A rule's line holds no other
// rule's first word (the rest of a rule's line is skipped), so a rule's
// warnings in the order they are checked are in order of lines.
std::vector<RulePlace> rulesInFileOrder(const StateTable& table) {
  std::vector<RulePlace> places;
  for (int32_t g = 0; g < table.groups.count(); ++g) {
    const PtrList<Transition>& rules = table.groups[g]->transitions;
    for (int32_t t = 0; t < rules.count(); ++t) {
      places.push_back(RulePlace{rules[t]->sourceAt, g, t});
    }
  }
  // Sorting by sourceAt merges the states' rules into the order of the file.
  std::sort(places.begin(), places.end(),
            [](const RulePlace& a, const RulePlace& b) { return a.at < b.at; });
  return places;
}

}  // namespace

void warnAboutRules(const StateTable& table, const Text& rules,
                    const std::vector<UnreadTail>& unread,
                    const std::vector<bool>& reached, WarningList& warnings) {
  CheckedRules checked{table, rules, LineIndex(rules), warnings};
  warnAboutNoRules(checked);
  std::unique_ptr<NearStates> near;
  // NearStates is built only when some rule halts under a name, since only such rules query it.
  if (anyHaltsNamed(table)) near.reset(new NearStates(table.groups));
  // Computed once before the loop and reported on the start state's first rule.
  bool startFails = startFailsAtOnce(table);
  size_t tail = 0;
  for (const RulePlace& place : rulesInFileOrder(table)) {
    const StateGroup& group = *table.groups[place.group];
    const Transition& rule = *group.transitions[place.index];
    RuleWords words = ruleWordsAt(rules, rule.sourceAt);
    warnAboutWords(checked, rule, words);
    // Unread tails must be sorted by ruleAt. Each is warned after the words of its rule and before
    // the rule's later checks, which keeps the warnings in order of lines.
    for (; tail < unread.size() && unread[tail].ruleAt <= rule.sourceAt;
         ++tail) {
      warnAboutUnreadTail(checked, unread[tail]);
    }
    warnAboutMoves(checked, rule, words);
    warnAboutHiddenRule(checked, group, place.index, words);
    if (near) warnAboutNearName(checked, *near, rule, words);
    warnAboutMovesAsNextState(checked, rule, words);
    // The checks below concern whole states, so they run only on each state's first rule.
    if (place.index > 0) continue;
    // State 0 is the start state and is never warned about as unreached.
    if (place.group > 0 && !reached[place.group]) {
      warnAboutUnreachedState(checked, place.group, words);
    }
    if (place.group == 0 && startFails) warnAboutStart(checked, words);
  }
  // Tails lying past the last rule's place are warned about at the end.
  for (; tail < unread.size(); ++tail) {
    warnAboutUnreadTail(checked, unread[tail]);
  }
}
