// A second, deliberately plain implementation of loading and running a task,
// for the whole-run fuzz target to compare the program against: tapes are
// std::strings, states are found by a linear search, write actions are
// decoded from their text at every step. It shares the token reader and the
// rules parser with the program; everything after parsing is its own.
#ifndef MULTITAPE_FUZZ_REFERENCE_RUN_H_
#define MULTITAPE_FUZZ_REFERENCE_RUN_H_

#include <cstdint>
#include <string>

namespace fuzz {

struct ReferenceResult {
  // False when loading fails (a tape without '#'); nothing else is known.
  bool loaded = false;
  // The failure message the run ends with, or null.
  const char* failure = nullptr;
  // False when the rules hold no rule: the run ends after the listing.
  bool ran = false;
  // The output file: every work tape and a line feed.
  std::string output;
};

// Runs the task with inputs + work tapes (inputs = tapeCount - workTapes)
// for at most stepLimit steps.
ReferenceResult referenceRun(int32_t tapeCount, int32_t workTapes,
                             const std::string& rules, const std::string& tapes,
                             int64_t stepLimit);

}  // namespace fuzz

#endif  // MULTITAPE_FUZZ_REFERENCE_RUN_H_
