// The rules parser over arbitrary bytes. The first byte gives the tape count
// T ('0'..'4', taken modulo 5), the second the work tape count W (modulo
// T + 1); the rest is the rules text. A parse either fails with one of the
// parser's messages or yields a table that keeps the table's invariants,
// which is then prepared and listed (into discarded output).
#include <cstddef>
#include <cstdint>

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

void checkTransition(const Transition& rule, int32_t tapes, int32_t work) {
  fuzz::require(rule.readSets.count() == tapes, "read set count");
  fuzz::require(rule.writes.count() == work, "write action count");
  fuzz::require(rule.moves.length() == tapes, "move letter count");
  for (int32_t i = 0; i < work; ++i) {
    int32_t source = rule.writeSources[i];
    fuzz::require(source < tapes && source >= -256, "write source in range");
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
  PtrList<StateGroup> groups;
  try {
    TokenReader reader(rules);
    parseRules(reader, groups, tapes, work);
  } catch (const char* message) {
    fuzz::require(isParserFailure(message), "unexpected failure message");
    return 0;
  }
  prepareTable(groups);
  checkTable(groups, tapes, work);
  printListing(groups);
  platform::takeCaptured();
  return 0;
}
