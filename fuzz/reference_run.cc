/*
 * Replays a task the plain way. It loads the input tapes from the words of the tapes file and
 * appends the work tapes. It parses the rules with the shared parser, then steps from the first
 * group's state. Each step finds a rule by testing its read sets as listing text and decodes its
 * write actions from text. The result tells whether loading succeeded, whether there was any rule
 * to run, which failure ended the run and what the work tapes held.
 */
#include "reference_run.h"

#include <cstdlib>
#include <vector>

#include "foundation/failure.h"
#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "machine/rules_parser.h"
#include "machine/state_table.h"

namespace fuzz {
namespace {

// cells[i] and heads[i] describe the same tape; input tapes come first and work tapes last.
struct Tapes {
  std::vector<std::string> cells;
  std::vector<int32_t> heads;
};

std::string str(const Text& text) {
  return text.hasBuffer() ? std::string(text.data(), text.length())
                          : std::string();
}

// The input tapes as words of the tapes file; false when one lacks '#'.
bool loadTapes(Tapes& tapes, int32_t inputs, int32_t work,
               const std::string& content) {
  Text text;
  text.appendEach(content.data(), static_cast<int32_t>(content.size()));
  TokenReader reader(text);
  for (int32_t i = 0; i < inputs; ++i) {
    Text word;
    reader.readWord(word);
    if (word.length() == 0 || *word.at(0) != '#') return false;
    tapes.cells.push_back(str(word));
  }
  // A work tape starts as '#' followed by four blank '^' cells, with every head on cell 0.
  for (int32_t j = 0; j < work; ++j) tapes.cells.push_back("#^^^^");
  tapes.heads.assign(tapes.cells.size(), 0);
  return true;
}

const StateGroup* findGroup(const PtrList<StateGroup>& groups,
                            const std::string& name) {
  for (int32_t g = 0; g < groups.count(); ++g) {
    if (str(groups[g]->name) == name) return groups[g];
  }
  return nullptr;
}

// Rules are tried in group order and the first match wins; an empty read set accepts any symbol.
const Transition* findRule(const StateGroup& group, const std::string& row) {
  for (int32_t t = 0; t < group.transitions.count(); ++t) {
    const Transition* rule = group.transitions[t];
    bool all = true;
    for (size_t i = 0; i < row.size() && all; ++i) {
      int32_t start = rule->readSetStart(static_cast<int32_t>(i));
      int32_t end = rule->readSetEnd(static_cast<int32_t>(i));
      std::string set(rule->listingText.data() + start,
                      static_cast<size_t>(end - start));
      all = set.empty() || set.find(row[i]) != std::string::npos;
    }
    if (all) return rule;
  }
  return nullptr;
}

void write(Tapes& tapes, const Transition& rule, const std::string& row) {
  // Write actions cover only the work tapes, which are the last workTapeCount entries.
  size_t first = tapes.cells.size() - rule.workTapeCount;
  for (int32_t i = 0; i < rule.workTapeCount; ++i) {
    Text text;
    appendWriteText(text, rule.writeAction(i));
    std::string action = str(text);
    char symbol = action[0];
    // An action starting with a backslash copies a read symbol: "\2" writes row[2], the symbol
    // under tape 2's head.
    if (symbol == '\\') symbol = row[std::atoi(action.c_str() + 1)];
    tapes.cells[first + i][tapes.heads[first + i]] = symbol;
  }
}

// Moves every head; returns the failure, or null.
const char* move(Tapes& tapes, const Transition& rule, std::string& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    std::string& cells = tapes.cells[i];
    int32_t& head = tapes.heads[i];
    char letter = rule.moves()[i];
    if (letter == 'L') {
      if (--head < 0) return failure::kLeftEnd;
    } else if (letter == 'R') {
      // Reaching the last cell appends four blanks, so the head always has a cell; "#ab" with the
      // head moving to 2 becomes "#ab^^^^".
      if (++head >= static_cast<int32_t>(cells.size()) - 1) cells += "^^^^";
    } else if (letter != 'C') {
      return failure::kBadMove;
    }
    // The row is refreshed with the symbol now under each head, ready for the next rule lookup.
    row[i] = cells[head];
  }
  return nullptr;
}

const char* run(const PtrList<StateGroup>& groups, Tapes& tapes,
                int64_t stepLimit) {
  std::string state = str(groups[0]->name);
  // Every head starts on cell 0, which loadTapes guarantees is '#'.
  std::string row(tapes.cells.size(), '#');
  for (int64_t step = 0;; ++step) {
    const StateGroup* group = findGroup(groups, state);
    // A next state with no group halts without failure, and so does reaching stepLimit.
    if (group == nullptr || step >= stepLimit) return nullptr;
    const Transition* rule = findRule(*group, row);
    if (rule == nullptr) return failure::kNoTransition;
    write(tapes, *rule, row);
    if (const char* failed = move(tapes, *rule, row)) return failed;
    state = str(rule->nextStateName);
  }
}

}  // namespace

ReferenceResult referenceRun(int32_t tapeCount, int32_t workTapes,
                             const std::string& rules,
                             const std::string& tapesFile, int64_t stepLimit) {
  ReferenceResult result;
  Tapes tapes;
  if (!loadTapes(tapes, tapeCount - workTapes, workTapes, tapesFile)) {
    return result;
  }
  result.loaded = true;
  Text text;
  text.appendEach(rules.data(), static_cast<int32_t>(rules.size()));
  StateTable table(tapeCount, workTapes);
  TokenReader reader(text);
  if (const char* message = parseRules(reader, table)) {
    result.failure = message;
    return result;
  }
  // With no rules, ran stays false and failure stays null.
  if (table.groups.count() == 0) return result;
  result.ran = true;
  result.failure = run(table.groups, tapes, stepLimit);
  for (int32_t j = 0; j < workTapes; ++j) {
    result.output += tapes.cells[tapeCount - workTapes + j] + "\n";
  }
  return result;
}

}  // namespace fuzz
