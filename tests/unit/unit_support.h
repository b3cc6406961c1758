// Helpers shared by the unit tests: Texts from and to std::string, catching
// failure messages, and a Machine built from tape words and rules text.
#ifndef MULTITAPE_TESTS_UNIT_UNIT_SUPPORT_H_
#define MULTITAPE_TESTS_UNIT_UNIT_SUPPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/machine.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "machine/rules_parser.h"
#include "machine/tape.h"

namespace unit {

// The Text's characters; "" for a Text without buffer.
inline std::string str(const Text& text) {
  if (!text.hasBuffer()) return std::string();
  return std::string(text.data(), static_cast<size_t>(text.length()));
}

// Appends the bytes one by one (NUL bytes included).
inline Text& appendBytes(Text& text, const std::string& bytes) {
  for (char c : bytes) text.appendChar(c);
  return text;
}

// The failure message f raises, or "(no failure)".
template <typename F>
std::string failureOf(F f) {
  try {
    f();
  } catch (const char* message) {
    return message;
  }
  return "(no failure)";
}

// An input tape as task loading builds it from its word.
inline Tape* inputTape(const std::string& word) {
  Tape* tape = new Tape();
  tape->cells.setLength(0);
  appendBytes(tape->cells, word);
  tape->cells.fillToCapacity('^');
  return tape;
}

// Loads the tapes, parses the rules and sets the start of a run, as the run
// sequence does before it calls run().
inline void loadMachine(Machine& machine,
                        const std::vector<std::string>& inputs,
                        int32_t workTapes, const std::string& rules) {
  machine.workTapeCount = workTapes;
  machine.tapeCount = static_cast<int32_t>(inputs.size()) + workTapes;
  for (const std::string& word : inputs) machine.tapes.push(inputTape(word));
  for (int32_t j = 0; j < workTapes; ++j) machine.tapes.push(new Tape());
  Text text;
  appendBytes(text, rules);
  TokenReader reader(text);
  parseRules(reader, machine.groups, machine.tapeCount, machine.workTapeCount);
  prepareTable(machine.groups);
  if (machine.groups.count() == 0) return;
  machine.currentGroup = 0;
  machine.currentState = &machine.groups[0]->name;
  for (int32_t i = 0; i < machine.tapeCount; ++i) {
    machine.currentSymbols.appendChar('#');
  }
}

// The rules of the worked example: copies the input tape "#ab" onto the
// work tape.
inline const char* copyRules() {
  return "\\ copy the input tape onto the work tape\n"
         "q0 #,# -> # RR q1\n"
         "q1 a,^ -> \\0 RR q1\n"
         "q1 b,^ -> \\0 RR q1\n"
         "q1 ^,^ -> # CC end\n";
}

}  // namespace unit

#endif  // MULTITAPE_TESTS_UNIT_UNIT_SUPPORT_H_
