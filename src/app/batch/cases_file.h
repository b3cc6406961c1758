// The cases file of a batch run: one case per line. A line whose first word
// begins with '\' is a comment, and a line without words is skipped, as in
// the rules file. Words are separated by spaces, tabs and carriage returns.
//
// A case is the input tape words, one per input tape and each beginning
// with '#' as in the tapes file, then the word "=>", then what is expected:
//  - one word per work tape, in order: its contents, compared with the work
//    tape's after a normal halt, trailing blanks '^' ignored on both sides;
//    each word begins with '#', or is "*" for a tape that is not compared.
//    With no work tapes, nothing after "=>" expects a normal halt;
//  - "halt": any normal halt;
//  - "fail": any failure, or "fail" and the start of the failure message:
//    the rest of the line after the blanks that follow "fail", without its
//    trailing blanks.
// For example, with one input tape and one work tape:
//   #1011 => #1100
//   #1    => halt
//   #2    => fail owibka
// A line that is none of these is kept as a case with a problem: it counts
// as failed when the cases are run.
#ifndef MULTITAPE_APP_BATCH_CASES_FILE_H_
#define MULTITAPE_APP_BATCH_CASES_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class Expected {
  kTapes,  // the work tapes' contents after a normal halt
  kHalt,   // any normal halt
  kFail,   // a failure whose message begins with failMessage
};

struct Case {
  int32_t line = 0;     // in the cases file, from 1
  std::string problem;  // why the line is not a case; empty for a case
  std::vector<std::string> inputs;  // the input tape words
  Expected expected = Expected::kHalt;
  // kTapes: one word per work tape, "*" for a tape not compared.
  std::vector<std::string> tapes;
  std::string failMessage;  // kFail: the start of the message, or empty
};

// The word that stands for a work tape that is not compared.
extern const char kAnyTape[];

// The cases of a cases file's bytes (at most what readCasesFile reads:
// lengths are 32-bit signed, as every file's), in file order, for a task
// with inputCount input tapes and workCount work tapes.
std::vector<Case> readCases(const std::string& bytes, int32_t inputCount,
                            int32_t workCount);

// The cells of a tape without their trailing blanks '^'.
std::string withoutTrailingBlanks(const char* cells, size_t n);
std::string withoutTrailingBlanks(const std::string& cells);

// Whether a work tape matches an expected tape word: the word without its
// trailing blanks equals the tape's cells without theirs (as
// withoutTrailingBlanks gives them). kAnyTape matches any tape.
bool tapeMatches(const std::string& expected, const std::string& cells);

// Reads the whole file, whose name is a native path as given on the command
// line, until its end (a pipe too). False when it cannot be opened or read.
bool readCasesFile(const char* name, std::string* bytes);

#endif  // MULTITAPE_APP_BATCH_CASES_FILE_H_
