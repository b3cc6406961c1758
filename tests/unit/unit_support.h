// Helpers shared by the unit tests: Texts from and to std::string, catching
// failure messages, a state table and a run of it built from tape words and
// rules text, and the parts of a parsed rule. Only foundation and machine:
// the app's records have their helpers in run_support.h.
#ifndef MULTITAPE_TESTS_UNIT_UNIT_SUPPORT_H_
#define MULTITAPE_TESTS_UNIT_UNIT_SUPPORT_H_

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "machine/engine.h"
#include "machine/rules_parser.h"
#include "machine/run_state.h"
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

// A failure message, thrown by the helpers below where the program would
// end with it.
struct Failed {
  const char* message;
};

// The failure message of f: what it returns (a function that returns a
// message or null, as parseRules does) or what it throws as Failed; or
// "(no failure)".
template <typename F>
std::string failureOf(F f) {
  try {
    if constexpr (std::is_same_v<decltype(f()), const char*>) {
      if (const char* message = f()) return message;
    } else {
      f();
    }
  } catch (const Failed& failed) {
    return failed.message;
  }
  return "(no failure)";
}

// An input tape as task loading builds it from its word.
inline Tape* inputTape(const std::string& word) {
  Text text;
  appendBytes(text, word);
  return new Tape(text);
}

// Loads the tapes and parses the rules, and starts the run as a run of a
// task does; a rule that cannot be parsed throws its message.
inline void loadMachine(StateTable& table, RunState& run,
                        const std::vector<std::string>& inputs,
                        int32_t workTapes, const std::string& rules) {
  table.workTapeCount = workTapes;
  table.tapeCount = static_cast<int32_t>(inputs.size()) + workTapes;
  for (const std::string& word : inputs) run.tapes.push(inputTape(word));
  addWorkTapes(run, workTapes);
  Text text;
  appendBytes(text, rules);
  TokenReader reader(text);
  if (const char* message = parseRules(reader, table)) throw Failed{message};
  prepareTable(table);
  startRun(run, table);
}

// A state table and one run of it: what the engine and the views work on.
// Members are torn down in the reverse order, the run first.
struct LoadedMachine {
  StateTable table;
  RunState run;
};

inline void loadMachine(LoadedMachine& machine,
                        const std::vector<std::string>& inputs,
                        int32_t workTapes, const std::string& rules) {
  loadMachine(machine.table, machine.run, inputs, workTapes, rules);
}

// Runs f, and ends the test program with a failure when f has not returned
// after a minute: a hang (say, a search in an index that has filled up)
// fails its test instead of stopping the suite. Not a timing check: the
// work guarded takes milliseconds.
template <typename F>
void failOnHang(F f) {
  std::future<void> done = std::async(std::launch::async, f);
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    std::fprintf(stderr, "still running after a minute: a hang\n");
    std::_Exit(1);
  }
  done.get();
}

// Read set i of a rule, and write action i in the rules file's form.
inline std::string readSet(const Transition& rule, int32_t i) {
  return std::string(
      rule.listingText.data() + rule.readSetStart(i),
      static_cast<size_t>(rule.readSetEnd(i) - rule.readSetStart(i)));
}
inline std::string writeText(const Transition& rule, int32_t i) {
  Text text;
  appendWriteText(text, rule.writeAction(i));
  return str(text);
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
