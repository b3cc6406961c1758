// The rules parser over arbitrary bytes. The first byte gives the tape count
// T ('0'..'4', taken modulo 5), the second the work tape count W (modulo
// T + 1); the rest is the rules text. A parse either fails with one of the
// parser's messages, at a rule and word it names and explains in one line,
// or yields a table that keeps the table's invariants (each rule where its
// first word stands), which is then prepared and listed (into discarded
// output).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/explain.h"
#include "app/printout.h"
#include "console/display.h"
#include "foundation/failure.h"
#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "fuzz_support.h"
#include "machine/rules_parser.h"
#include "machine/state_table.h"
#include "platform/platform.h"

namespace {

bool isParserFailure(const char* message) {
  return message == failure::kCommas || message == failure::kCopyTape ||
         message == failure::kMoveCount;
}

// The read sets and move letters found through the rule's offsets are where
// the shown text has them: each set ends at its comma (the last at "] |-> ["),
// and the moves are followed by a blank and the next state.
void checkTransition(const Transition& rule, int32_t tapes, int32_t work) {
  fuzz::require(rule.tapeCount == tapes, "read set count");
  fuzz::require(rule.workTapeCount == work, "write action count");
  const char* shown = rule.shown.data();
  for (int32_t i = 0; i < tapes; ++i) {
    int32_t end = rule.readSetEnd(i);
    fuzz::require(rule.readSetStart(i) <= end && end < rule.movesAt,
                  "read set inside the shown text");
    bool last = i == tapes - 1;
    fuzz::require(
        last ? std::memcmp(shown + end, "] |-> [", 7) == 0 : shown[end] == ',',
        "read set ends at its separator");
  }
  int32_t nextAt = rule.movesAt + tapes + 1;
  fuzz::require(shown[nextAt - 1] == ' ' &&
                    nextAt + rule.next.length() == rule.shown.length(),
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
  fuzz::require(position.word == 2 || position.word == 4 || position.word == 5,
                "the failing word is one that can fail");
}

// The explanation of a parse failure is one line.
void checkExplanation(const char* message, const Text& rules,
                      const ParsePosition& position, const StateTable& table) {
  Printout why;
  Text name("rules.txt");
  explainRule(why, message, name, rules, position, table);
  std::string line = why.bytes();
  fuzz::require(!line.empty() && line.find('\n') == line.size() - 1,
                "the explanation is one line");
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
  try {
    TokenReader reader(rules);
    parseRules(reader, table, &position);
  } catch (const char* message) {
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
  return 0;
}
