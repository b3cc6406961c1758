// The rules parser over arbitrary bytes. The first byte gives the tape count
// T ('0'..'4', taken modulo 5), the second the work tape count W (modulo
// T + 1); the rest is the rules text. A parse either fails with one of the
// parser's messages, at a rule and word it names and explains in one line,
// or yields a table that keeps the table's invariants (each rule where its
// first word stands), which is then prepared and listed (into discarded
// output). --check's analysis then runs on the table: its warnings are one
// line each, as is each note, the unread tails end their words, and the
// hidden rules, the near names and the names two slips away agree with a
// search of every symbol and every state.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <vector>

#include "app/diagnose/rule_notes.h"
#include "app/diagnose/rule_warnings.h"
#include "app/diagnose/warning_list.h"
#include "app/task/task_explanations.h"
#include "console/display.h"
#include "foundation/failure.h"
#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "fuzz_support.h"
#include "machine/near_names.h"
#include "machine/reached_states.h"
#include "machine/rule_words.h"
#include "machine/rules_parser.h"
#include "machine/shadowed_rules.h"
#include "machine/state_table.h"
#include "machine/tape.h"
#include "machine/two_edit_names.h"
#include "platform/platform.h"

namespace {

bool isParserFailure(const char* message) {
  return message == failure::kCommas || message == failure::kCopyTape ||
         message == failure::kMoveCount;
}

// The read sets and move letters found through the rule's offsets are where
// the listing text has them: each set ends at its comma (the last at "] |->
// ["), and the moves are followed by a blank and the next state.
void checkTransition(const Transition& rule, int32_t tapes, int32_t work) {
  fuzz::require(rule.tapeCount == tapes, "read set count");
  fuzz::require(rule.workTapeCount == work, "write action count");
  const char* text = rule.listingText.data();
  for (int32_t i = 0; i < tapes; ++i) {
    int32_t end = rule.readSetEnd(i);
    fuzz::require(rule.readSetStart(i) <= end && end < rule.movesAt,
                  "read set inside the listing text");
    bool last = i == tapes - 1;
    fuzz::require(
        last ? std::memcmp(text + end, "] |-> [", 7) == 0 : text[end] == ',',
        "read set ends at its separator");
  }
  int32_t nextAt = rule.movesAt + tapes + 1;
  fuzz::require(
      text[nextAt - 1] == ' ' &&
          nextAt + rule.nextStateName.length() == rule.listingText.length(),
      "move letters, a blank and the next state end the text");
  for (int32_t i = 0; i < work; ++i) {
    int32_t action = rule.writeAction(i);
    fuzz::require(action < tapes && action >= -256, "write action in range");
  }
}

void checkTable(const PtrList<StateGroup>& groups, int32_t tapes,
                int32_t work) {
  for (int32_t g = 0; g < groups.count(); ++g) {
    const StateGroup& group = *groups[g];
    fuzz::require(group.name.length() > 0, "empty state name");
    fuzz::require(*group.name.at(0) != '\\', "state name with a backslash");
    fuzz::require(group.transitions.count() > 0, "group without rules");
    for (int32_t other = 0; other < g; ++other) {
      fuzz::require(!groups[other]->name.equals(group.name), "duplicate name");
    }
    for (int32_t t = 0; t < group.transitions.count(); ++t) {
      checkTransition(*group.transitions[t], tapes, work);
    }
  }
}

// Each rule's first word, at its recorded offset, is its state's name.
void checkSourcePlaces(const PtrList<StateGroup>& groups, const Text& rules) {
  for (int32_t g = 0; g < groups.count(); ++g) {
    const Text& name = groups[g]->name;
    for (int32_t t = 0; t < groups[g]->transitions.count(); ++t) {
      int32_t at = groups[g]->transitions[t]->sourceAt;
      int32_t end = at + name.length();
      fuzz::require(
          at >= 0 && end <= rules.length() &&
              std::memcmp(rules.data() + at, name.data(),
                          static_cast<size_t>(name.length())) == 0 &&
              (end == rules.length() || TokenReader::isBlank(*rules.at(end))),
          "a rule's first word stands where it says");
    }
  }
}

// A failing rule begins inside the text, at a state word; the failing word
// is one that can fail.
void checkFailurePosition(const ParsePosition& position, const Text& rules) {
  int32_t at = position.ruleAt;
  fuzz::require(at >= 0 && at < rules.length() &&
                    !TokenReader::isBlank(*rules.at(at)) &&
                    (at == 0 || TokenReader::isBlank(*rules.at(at - 1))),
                "the failing rule begins at a word");
  fuzz::require(position.word == kReadSetsWord ||
                    position.word == kWritesWord || position.word == kMovesWord,
                "the failing word is one that can fail");
}

// The explanation of a parse failure is one line.
void checkExplanation(const char* message, const Text& rules,
                      const ParsePosition& position, const StateTable& table) {
  Text name("rules.txt");
  std::string line = explainRule(message, name, rules, position, table).bytes();
  fuzz::require(!line.empty() && line.find('\n') == line.size() - 1,
                "the explanation is one line");
}

// Each tail is the end of word 2 or 4 of a rule that parsed, within it.
void checkUnreadTails(const std::vector<UnreadTail>& unread,
                      const PtrList<StateGroup>& groups, const Text& rules) {
  std::vector<int32_t> starts;
  for (int32_t g = 0; g < groups.count(); ++g) {
    for (int32_t t = 0; t < groups[g]->transitions.count(); ++t) {
      starts.push_back(groups[g]->transitions[t]->sourceAt);
    }
  }
  for (const UnreadTail& tail : unread) {
    bool known = false;
    for (int32_t at : starts) known = known || at == tail.ruleAt;
    fuzz::require(known, "an unread tail belongs to a rule");
    fuzz::require(tail.word == kReadSetsWord || tail.word == kWritesWord,
                  "a tail's word");
    RuleWords words = ruleWordsAt(rules, tail.ruleAt);
    fuzz::require(words.count >= tail.word, "the tail's word is there");
    fuzz::require(tail.length > 0 && tail.length <= words.length[tail.word - 1],
                  "a tail within its word");
  }
}

// Whether the read set accepts the byte, by its definition.
bool setAccepts(const Transition& rule, int32_t tape, int byte) {
  int32_t start = rule.readSetStart(tape);
  int32_t end = rule.readSetEnd(tape);
  if (start == end) return true;
  for (int32_t i = start; i < end; ++i) {
    if (static_cast<unsigned char>(*rule.listingText.at(i)) == byte)
      return true;
  }
  return false;
}

bool coversByEveryByte(const Transition& earlier, const Transition& later) {
  for (int32_t tape = 0; tape < later.tapeCount; ++tape) {
    for (int byte = 0; byte < 256; ++byte) {
      if (setAccepts(later, tape, byte) && !setAccepts(earlier, tape, byte)) {
        return false;
      }
    }
  }
  return true;
}

// In states of a few rules, the hiding rule found is the first that
// accepts, symbol by symbol, all that the hidden one accepts.
void checkHiddenRules(const PtrList<StateGroup>& groups) {
  for (int32_t g = 0; g < groups.count(); ++g) {
    const PtrList<Transition>& rules = groups[g]->transitions;
    if (rules.count() > 16) continue;
    for (int32_t t = 0; t < rules.count(); ++t) {
      int32_t first = kNoRuleIndex;
      for (int32_t e = 0; e < t && first == kNoRuleIndex; ++e) {
        if (coversByEveryByte(*rules[e], *rules[t])) first = e;
      }
      fuzz::require(shadowingRule(*groups[g], t) == first,
                    "the first hiding rule");
    }
  }
}

// In tables of a few states, the index finds for every next state the
// states a search of all of them finds near it.
void checkNearNames(const PtrList<StateGroup>& groups) {
  if (groups.count() > 64) return;
  NearNames near(groups);
  for (int32_t g = 0; g < groups.count(); ++g) {
    const PtrList<Transition>& rules = groups[g]->transitions;
    for (int32_t t = 0; t < rules.count(); ++t) {
      const Text& name = rules[t]->nextStateName;
      std::vector<int32_t> expected;
      for (int32_t d = 0; d < 2; ++d) {
        for (int32_t other = 0; other < groups.count(); ++other) {
          if (nameDistance(groups[other]->name, name) == d) {
            expected.push_back(other);
          }
        }
      }
      fuzz::require(near.find(name) == expected, "the near state names");
    }
  }
}

// In tables of a few states, the index finds for every next state the
// states two slips away that a search of all of them finds.
void checkTwoEditNames(const PtrList<StateGroup>& groups) {
  if (groups.count() > 64) return;
  TwoEditNames index(groups);
  for (int32_t g = 0; g < groups.count(); ++g) {
    const PtrList<Transition>& rules = groups[g]->transitions;
    for (int32_t t = 0; t < rules.count(); ++t) {
      const Text& name = rules[t]->nextStateName;
      std::vector<int32_t> expected;
      for (int32_t other = 0; other < groups.count(); ++other) {
        const Text& state = groups[other]->name;
        if (std::max(state.length(), name.length()) >= kTwoEditLength &&
            slipsUpToThree(state, name) == 2) {
          expected.push_back(other);
        }
      }
      fuzz::require(index.find(name) == expected, "the states two slips away");
    }
  }
}

// Every warning and every note is one line; the start state is reached,
// and every next state of a reached state.
void checkWarnings(const StateTable& table, const Text& rules,
                   const std::vector<UnreadTail>& unread) {
  std::vector<bool> reached = reachedStates(table);
  for (int32_t g = 0; g < table.groups.count(); ++g) {
    const PtrList<Transition>& from = table.groups[g]->transitions;
    for (int32_t t = 0; t < from.count() && reached[g]; ++t) {
      int32_t to = from[t]->nextGroupIndex;
      fuzz::require(to == kHalt || reached[to], "a next state reached");
    }
  }
  fuzz::require(table.groups.count() == 0 || reached[0], "the start reached");
  WarningList warnings;
  warnings.setName(CheckedFile::kRules, Text("rules.txt"));
  warnAboutRules(table, rules, unread, reached, warnings);
  PtrList<Tape> tapes;
  tapes.push(new Tape());
  noteAboutRules(table, rules, reached, &tapes, warnings);
  // What each finding is about, and what its fixes replace, are bytes of
  // the rules text.
  auto within = [&](WordSpan span) {
    return 0 <= span.begin && span.begin <= span.end &&
           span.end <= rules.length();
  };
  for (const WarningList::Warning& warning : warnings.kept()) {
    fuzz::require(within(warning.about), "a finding about bytes of the text");
    for (const WarningFix& fix : warning.fixes) {
      fuzz::require(within(fix.replaced), "a fix of bytes of the text");
    }
  }
  platform::takeCaptured();
  warnings.print();
  std::string lines = platform::takeCaptured();
  int32_t count = 0;
  size_t warningsEnd = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != '\n') continue;
    if (++count == warnings.count()) warningsEnd = i + 1;
  }
  fuzz::require(count == warnings.count() + warnings.noteCount() &&
                    (lines.empty() || lines.back() == '\n'),
                "one line per warning and per note");
  // Printed as they are found, the warnings come out as when kept and
  // sorted (warnings before notes).
  std::string kept = lines.substr(0, warningsEnd);
  WarningList streamed;
  streamed.setName(CheckedFile::kRules, Text("rules.txt"));
  streamed.streamFile(CheckedFile::kRules);
  warnAboutRules(table, rules, unread, reached, streamed);
  streamed.endStream();
  fuzz::require(platform::takeCaptured() == kept,
                "the warnings streamed in the order of the kept ones");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::startCapture(false, 80, 24);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int32_t tapes = static_cast<uint8_t>(data[0] - '0') % 5;
  int32_t work = static_cast<uint8_t>(data[1] - '0') % (tapes + 1);
  Text rules;
  rules.appendEach(reinterpret_cast<const char*>(data + 2),
                   static_cast<int32_t>(size - 2));
  StateTable table(tapes, work);
  ParsePosition position;
  std::vector<UnreadTail> unread;
  TokenReader reader(rules);
  if (const char* message = parseRules(reader, table, &position, &unread)) {
    fuzz::require(isParserFailure(message), "unexpected failure message");
    checkFailurePosition(position, rules);
    checkExplanation(message, rules, position, table);
    return 0;
  }
  prepareTable(table);
  checkTable(table.groups, tapes, work);
  checkSourcePlaces(table.groups, rules);
  printListing(table.groups);
  platform::takeCaptured();
  checkUnreadTails(unread, table.groups, rules);
  checkHiddenRules(table.groups);
  checkNearNames(table.groups);
  checkTwoEditNames(table.groups);
  checkWarnings(table, rules, unread);
  return 0;
}
