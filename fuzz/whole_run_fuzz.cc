// A whole run over arbitrary rules and tapes, the way the program runs a
// task: task loading from files in a private directory, the run sequence,
// keys from memory, delay 0, output collected in memory and discarded.
//
// Input: byte 0 gives the tape count T ('0'..'4', modulo 5), byte 1 the work
// tape count W (modulo T + 1), byte 2 the output mode ('0' plain; odd
// values a terminal of a size taken from the byte); then the rules text, a
// line "%%" and the tapes file. Every run must end by halting, by reaching
// the step limit or with one of the failure messages, and end as a plain
// second implementation of the run ends (fuzz/reference_run.h), and as the
// same rules end when the engine runs them with no screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/run/run.h"
#include "foundation/failure.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "fuzz_support.h"
#include "machine/engine.h"
#include "machine/rules_parser.h"
#include "machine/run_state.h"
#include "platform/platform.h"
#include "reference_run.h"

namespace {

// Far beyond what the seeds need to halt, small enough to keep every run
// quick: each step draws every tape.
const int64_t kStepLimit = 300;
// Keys: one before the run, then three steps in step mode, then a space.
const char kKeys[] = "\r\nab ";

struct Header {
  int32_t tapes;
  int32_t work;
  bool terminal;
  int16_t width;
  int16_t height;
};

Header readHeader(const uint8_t* data) {
  Header header;
  header.tapes = static_cast<uint8_t>(data[0] - '0') % 5;
  header.work = static_cast<uint8_t>(data[1] - '0') % (header.tapes + 1);
  uint8_t mode = static_cast<uint8_t>(data[2] - '0');
  header.terminal = (mode & 1) != 0;
  header.width = static_cast<int16_t>(1 + (mode >> 1) % 100);
  header.height = static_cast<int16_t>(1 + (mode >> 1) % 30);
  return header;
}

void writeTask(const Header& header, const std::string& rules,
               const std::string& tapes) {
  std::string task = "rules.txt " + std::to_string(header.tapes - header.work) +
                     " tapes.txt " + std::to_string(header.work) +
                     " out.txt 0\n";
  // A file that cannot be written (a full disk) would look like a fault of
  // the program; stop with a clear message instead.
  fuzz::require(fuzz::writeConfinedFile("work\\option.txt", "task.txt\n") &&
                    fuzz::writeConfinedFile("task.txt", task) &&
                    fuzz::writeConfinedFile("rules.txt", rules) &&
                    fuzz::writeConfinedFile("tapes.txt", tapes),
                "the task files cannot be written");
}

// The run without a screen: the engine's steps over the parsed table, from
// the tapes file's words; what a failure message or the output file would
// say (the failure, or the work tapes).
struct Headless {
  const char* failure = nullptr;
  std::string output;
};

Headless runHeadless(const Header& header, const std::string& rules,
                     const std::string& tapes) {
  Headless result;
  StateTable table(header.tapes, header.work);
  Text text;
  text.appendEach(rules.data(), static_cast<int32_t>(rules.size()));
  TokenReader reader(text);
  parseRules(reader, table);  // the reference run has parsed it already
  prepareTable(table);
  RunState run;
  Text words;
  words.appendEach(tapes.data(), static_cast<int32_t>(tapes.size()));
  reader.setSource(words);
  for (int32_t i = 0; i < header.tapes - header.work; ++i) {
    Text word;
    reader.readWord(word);
    run.tapes.push(new Tape(word));
  }
  addWorkTapes(run, header.work);
  startRun(run, table);
  result.failure = failureMessage(runToEnd(table, run, kStepLimit));
  for (int32_t i = header.tapes - header.work; i < header.tapes; ++i) {
    const Text& cells = run.tapes[i]->cells;
    result.output += std::string(cells.data(), cells.length()) + "\n";
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  Header header = readHeader(data);
  data += 3;
  size -= 3;
  fuzz::clearPrivateDirectory();
  std::string rules = fuzz::takeUntil(data, size, "\n%%\n");
  std::string tapes(reinterpret_cast<const char*>(data), size);
  writeTask(header, rules, tapes);

  platform::startCapture(header.terminal, header.width, header.height);
  platform::setKeys(std::string(kKeys, sizeof kKeys - 1));
  RunSettings settings;
  settings.maxSteps = kStepLimit;
  settings.stepLimitFails = false;
  RunReport report;
  runWholeTask(settings, &report);
  const char* message = report.failure ? report.failure->message() : nullptr;
  std::string shown = platform::takeCaptured();
  if (message != nullptr) {
    fuzz::require(fuzz::isKnownFailure(message), "unexpected failure message");
  }
  fuzz::ReferenceResult expected =
      fuzz::referenceRun(header.tapes, header.work, rules, tapes, kStepLimit);
  if (!expected.loaded) {
    fuzz::require(message == failure::kTapeStart, "a tape without '#' loads");
    return 0;
  }
  fuzz::require(message == expected.failure, "ends as the reference run");
  if (expected.ran) {
    Headless headless = runHeadless(header, rules, tapes);
    fuzz::require(headless.failure == message, "ends as without a screen");
    fuzz::require(message != nullptr || headless.output == expected.output,
                  "work tapes as without a screen");
  }
  bool ended = shown.find(" __ END __") != std::string::npos;
  fuzz::require(ended == (expected.ran && message == nullptr),
                "the end banner exactly after a run without failure");
  if (ended) {
    // The output file holds the work tapes as the reference run left them.
    fuzz::require(fuzz::readConfinedFile("out.txt") == expected.output,
                  "work tapes as in the reference run");
  }
  return 0;
}
