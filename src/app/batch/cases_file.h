// The cases file of a batch run: one case per line. A line whose first word
// begins with '\' is a comment, and a line without words is skipped, as in
// the rules file; on a case line, a word beginning with '\' starts a note
// that runs to the end of the line. Words are separated by spaces, tabs and
// carriage returns.
//
// A case is the input tape words, one per input tape and each beginning
// with '#' as in the tapes file, then the word "=>", then what is expected:
//  - one word per work tape, in order: its contents, compared with the work
//    tape's after a normal halt, trailing blanks '^' ignored on both sides;
//    each word begins with '#', or is "*" for a tape that is not compared.
//    With no work tapes, nothing after "=>" expects a normal halt. The words
//    may be followed by "halt NAME": the halt must enter the state NAME;
//  - "halt": any normal halt; "halt NAME": a normal halt into the state
//    NAME (the state without rules the last step named);
//  - "fail": any failure, or "fail" and the start of the failure message:
//    the rest of the line after the blanks that follow "fail", up to a
//    note, without its trailing blanks.
// With a reference machine (--reference) a case may be its input words
// alone, without "=>": it expects what the reference does.
// For example, with one input tape and one work tape:
//   #1011 => #1100
//   #1011 => #1100 halt done   \ and the machine ends in the state done
//   #1    => halt
//   #1    => halt accept
//   #2    => fail owibka
//
// What does not depend on the task is read here: a line that is none of
// these forms is the cases file's mistake. Whether a case fits a task (its
// numbers of input and work tape words) is asked per task: caseMismatch.
// A line's words are looked at where they stand in the file's bytes; more
// input or work tape words than a task can have tapes (kMaxTapes) is a
// mistake, so a case keeps at most that many, in one WordList, and memory
// stays within a few times the file however many words a line holds.
#ifndef MULTITAPE_APP_BATCH_CASES_FILE_H_
#define MULTITAPE_APP_BATCH_CASES_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Words kept one after the other in one string, with where each ends: the
// words cost their bytes and four bytes each, not an allocation each.
class WordList {
 public:
  void add(std::string_view word);
  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](size_t i) const;
  // The words, each a string of its own.
  std::vector<std::string> strings() const;

 private:
  std::string bytes_;
  std::vector<uint32_t> ends_;
};

enum class Expected {
  kTapes,      // the work tapes' contents after a normal halt
  kHalt,       // any normal halt
  kFail,       // a failure whose message begins with failMessage
  kReference,  // what the reference machine does on the same inputs
};

struct Case {
  // The line in the cases file, from 1; 0 for a case that comes from no
  // file (--inputs).
  int32_t line = 0;
  WordList inputs;  // the input tape words
  Expected expected = Expected::kHalt;
  // kTapes: one word per work tape, "*" for a tape not compared.
  WordList tapes;
  // kTapes, kHalt: the state the halt must enter; empty: any.
  std::string haltState;
  std::string failMessage;  // kFail: the start of the message, or empty
};

// A line of the cases file that is not a case, and why.
struct CaseLineMistake {
  int32_t line;
  std::string reason;
};

struct CasesFile {
  std::vector<Case> cases;                // in file order
  std::vector<CaseLineMistake> mistakes;  // in file order
};

// The word that stands for a work tape that is not compared.
extern const char kAnyTape[];

// The cases of a cases file's bytes (at most kMostCasesBytes, as
// readCasesFile reads them). withReference: a line of input words alone is
// a case (Expected::kReference).
CasesFile readCases(const std::string& bytes, bool withReference);

// Why a case does not fit a task with inputCount input tapes and workCount
// work tapes (its number of input words, or of expected work tapes); empty
// when it fits.
std::string caseMismatch(const Case& c, int32_t inputCount, int32_t workCount);

// The cells of a tape without their trailing blanks '^'.
std::string withoutTrailingBlanks(const char* cells, size_t n);
std::string withoutTrailingBlanks(const std::string& cells);

// Whether a work tape matches an expected tape word: the word without its
// trailing blanks equals the tape's cells without theirs (as
// withoutTrailingBlanks gives them). kAnyTape matches any tape.
bool tapeMatches(std::string_view expected, const std::string& cells);

// The largest cases file: 64 MiB. Far more than any set of cases needs
// (a million cases of 64 bytes), and read from a pipe in a fraction of a
// second.
const size_t kMostCasesBytes = size_t{64} << 20;

// Reads the whole file, whose name is a native path as given on the command
// line, until its end: a regular file or a FIFO (a pipe, waiting for its
// writer), at most kMostCasesBytes. False when it cannot be read, with the
// mistake: "cannot read the cases file 'NAME'", and why when more than that
// is known: a device (as /dev/zero) or a file past the limit is refused
// without reading it whole.
bool readCasesFile(const char* name, std::string* bytes, std::string* mistake);

#endif  // MULTITAPE_APP_BATCH_CASES_FILE_H_
