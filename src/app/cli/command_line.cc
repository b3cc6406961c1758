/*
 * Parses the command line into Options from the table kOptions, which also writes --help.
 * ArgumentReader goes through argv once. Operands become task directories. A long option takes its
 * value after '=' or from the next argument, and a bundle of short options ends at the first
 * option that takes a value. apply checks each value and sets the one Options field its table
 * entry names. After the last argument, checkCombinations rejects options that do not go together,
 * unless --help or --version stopped the reading. Mistakes come back as text, and usageErrorText
 * gives every line of it the program's name as a prefix.
 */
#include "app/cli/command_line.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "app/batch/every_input.h"
#include "app/cli/version.h"
#include "app/print/error_lines.h"

namespace {

// The values a number option takes: whole numbers from low to high, and
// what the mistake of another value says they are.
struct NumberRange {
  uint64_t low;
  uint64_t high;
  const char* unit;  // before "a whole number", as "milliseconds, "
};

// The upper bound is INT64_MAX, so every accepted value fits the int64_t field it is stored in.
const NumberRange kStepsRange = {1, 9223372036854775807u, ""};
// The upper bound is INT32_MAX. --delay is the only range that begins at 0.
const NumberRange kDelayRange = {0, 2147483647u, "milliseconds, "};
const NumberRange kJobsRange = {1, 2147483647u, ""};

// Whether an option takes a value as its text; when it does not, what was
// expected, if the option's own words do not say it.
typedef bool (*TextCheck)(const char* value, std::string* expected);

bool anyButEmpty(const char* value, std::string*) {
  return *value != '\0';
}

// The words are read only to check the value; the parsed InputWords are dropped, and the field
// keeps the text as written.
bool inputWords(const char* value, std::string* expected) {
  InputWords words;
  return readInputWords(value, &words, expected);
}

// Every option: how it is written, whether it takes a value (named in the
// help by valueName), its help (lines separated by line feeds), and the
// one field of Options it sets: a flag set to true, a text (or a list of
// texts) taken as it is once check accepts it, or a number within its
// range (without a range: a size in bytes). The parser and --help both
// read this table.
struct KnownOption {
  const char* longName;   // without the two dashes
  char shortName;         // '\0': none
  const char* valueName;  // null: no value
  const char* help;
  // What it sets: one of these.
  bool Options::*flag = nullptr;
  const char* Options::*text = nullptr;
  std::vector<const char*> Options::*texts = nullptr;
  int64_t Options::*number = nullptr;
  // For a text: whether a value is taken, and the words for the mistake of
  // one that is not. For a number: its range; null: a size.
  TextCheck check = nullptr;
  const char* expected = nullptr;
  const NumberRange* range = nullptr;
};

KnownOption flag(const char* longName, char shortName, bool Options::*field,
                 const char* help) {
  // The first four members are set in order, and the ones that point to a field keep their null
  // defaults, so only the one field set below is non-null. apply tells the option's kind by which
  // of them that is.
  KnownOption known{longName, shortName, nullptr, help};
  known.flag = field;
  return known;
}

KnownOption text(const char* longName, const char* valueName,
                 const char* Options::*field, const char* expected,
                 const char* help, TextCheck check = anyButEmpty) {
  KnownOption known{longName, '\0', valueName, help};
  known.text = field;
  known.check = check;
  known.expected = expected;
  return known;
}

KnownOption texts(const char* longName, const char* valueName,
                  std::vector<const char*> Options::*field,
                  const char* expected, const char* help) {
  KnownOption known{longName, '\0', valueName, help};
  known.texts = field;
  known.check = anyButEmpty;
  known.expected = expected;
  return known;
}

KnownOption number(const char* longName, char shortName, const char* valueName,
                   int64_t Options::*field, const NumberRange* range,
                   const char* help) {
  KnownOption known{longName, shortName, valueName, help};
  known.number = field;
  known.range = range;
  return known;
}

// The order of this table is the order of the rows of --help, and findLong and findShort take the
// first matching entry.
const KnownOption kOptions[] = {
    flag("help", 'h', &Options::help, "print this help and exit"),
    flag("version", 'V', &Options::version, "print the version and exit"),
    number("max-steps", '\0', "N", &Options::maxSteps, &kStepsRange,
           "fail a run that has not halted after N steps"),
    number("delay", '\0', "MS", &Options::delay, &kDelayRange,
           "wait MS milliseconds between steps, in place of the\n"
           "task file's delay"),
    flag("stats", '\0', &Options::stats,
         "after the run, print the steps taken, the final\n"
         "state and every tape with its head"),
    flag("explain", '\0', &Options::explain,
         "after a failure, say in English where it comes from"),
    flag("check", '\0', &Options::check,
         "load the task, print the listing and warnings about\n"
         "likely mistakes; do not run"),
    text("batch", "CASES", &Options::batchCases, "the name of a cases file",
         "run the machine on every case of the file CASES\n"
         "and print a table of the results; several TASK_DIRs\n"
         "may follow"),
    text("inputs", "LETTERS:N", &Options::inputs, "",
         "like --batch, on every input of up to N letters\n"
         "over LETTERS in place of a cases file",
         inputWords),
    text("reference", "REF_DIR", &Options::reference,
         "the reference's task directory",
         "with --batch: a case without '=>' (and every input)\n"
         "expects what the machine of REF_DIR does"),
    flag("all", '\0', &Options::all,
         "with --inputs: print every case, not only failures"),
    flag("growth", '\0', &Options::growth,
         "with --batch: print how steps and cells grow with\n"
         "the length of the input"),
    flag("json", '\0', &Options::json,
         "with --batch: print the results as JSON"),
    flag("csv", '\0', &Options::csv,
         "with --batch: print the table of the task\n"
         "directories as CSV"),
    number("jobs", 'j', "N", &Options::jobs, &kJobsRange,
           "with --batch: run N cases at a time (default: the\n"
           "number of cores; at most 256)"),
    number("max-memory", '\0', "SIZE", &Options::maxMemory, nullptr,
           "with --batch: let the cases running at once take\n"
           "SIZE bytes of tapes in all (K, M, G: KiB, MiB, GiB;\n"
           "default: half the physical memory)"),
    flag("dot", '\0', &Options::dot,
         "print the state diagram as a Graphviz DOT graph; do\n"
         "not run"),
    text("trace", "FILE.svg", &Options::traceFile, "the name of an SVG file",
         "run without a step view and draw the run as an SVG\n"
         "picture, one row per step"),
    text("plot", "FILE.svg", &Options::plotFile, "the name of an SVG file",
         "with --growth: draw the growth table as an SVG plot"),
    flag("debug", '\0', &Options::debug,
         "run the machine in a step debugger: steps back,\n"
         "breakpoints, continuing at full speed"),
    texts("break", "PLACE", &Options::breaks, "a state, a line or FILE:LINE",
          "with --debug: stop before a step in the state PLACE,\n"
          "or before the rule on line PLACE (LINE or FILE:LINE)\n"
          "of the rules file; may be repeated"),
    flag("lsp", '\0', &Options::lsp,
         "be a language server for editors: the protocol's\n"
         "JSON-RPC on standard input and output"),
};

const KnownOption* findLong(const std::string& name) {
  for (const KnownOption& known : kOptions) {
    if (name == known.longName) return &known;
  }
  return nullptr;
}

const KnownOption* findShort(char c) {
  for (const KnownOption& known : kOptions) {
    if (known.shortName != '\0' && c == known.shortName) return &known;
  }
  return nullptr;
}

std::string quoted(const char* bytes, size_t n) {
  return quotedForMessage(bytes, n);
}

std::string quoted(const char* text) {
  return quotedForMessage(text, std::strlen(text));
}

// True when text is plain decimal digits (no sign, no blanks, nothing
// after them) whose value is in the range.
bool readNumber(const char* text, const NumberRange& range, uint64_t* value) {
  const char* end = text + std::strlen(text);
  uint64_t n = 0;
  // from_chars for an unsigned type takes no sign and no leading blanks. The ptr check rejects
  // anything after the digits, and too many digits give an error code. Example: "12x" fails; "0"
  // for --max-steps reads but is below the low bound.
  std::from_chars_result read = std::from_chars(text, end, n);
  if (read.ec != std::errc() || read.ptr != end) return false;
  if (n < range.low || n > range.high) return false;
  *value = n;
  return true;
}

// The power of two a size's suffix stands for; -1 for any other letter.
int suffixShift(char suffix) {
  switch (suffix) {
    case 'K':
    case 'k':
      return 10;
    case 'M':
    case 'm':
      return 20;
    case 'G':
    case 'g':
      return 30;
  }
  return -1;
}

// A size: decimal digits, then nothing or one of K, M, G (or k, m, g) for
// 2^10, 2^20, 2^30 bytes; from 1 byte to 2^63 - 1.
bool readSize(const char* text, int64_t* bytes) {
  const char* end = text + std::strlen(text);
  uint64_t n = 0;
  std::from_chars_result read = std::from_chars(text, end, n);
  if (read.ec != std::errc()) return false;
  int shift = 0;
  if (read.ptr != end) {
    shift = suffixShift(*read.ptr);
    if (shift < 0 || read.ptr + 1 != end) return false;
  }
  // Zero is refused, and the bound INT64_MAX >> shift keeps n << shift within int64_t. Example:
  // "8G" gives 8 << 30 = 8589934592 bytes. With G, the largest accepted n is 8589934591.
  if (n == 0 || n > (uint64_t{INT64_MAX} >> shift)) return false;
  *bytes = static_cast<int64_t>(n << shift);
  return true;
}

std::string decimal(uint64_t n) {
  // Twenty digits are enough for the largest uint64_t, so to_chars cannot run out of room.
  char digits[20];
  std::to_chars_result written = std::to_chars(digits, digits + 20, n);
  return std::string(digits, written.ptr);
}

// What a value of the range is, for the mistake of another value.
std::string expectedNumber(const NumberRange& range) {
  return std::string(range.unit) + "a whole number from " + decimal(range.low) +
         " to " + decimal(range.high);
}

// A number option's value read into its field; false with what was
// expected.
bool readNumberValue(const KnownOption& known, const char* value,
                     int64_t* field, std::string* expected) {
  // A number option without a range is a size. readSize writes the field only when it succeeds, so
  // a bad value leaves the field as it was.
  if (known.range == nullptr) {
    if (readSize(value, field)) return true;
    *expected =
        "a size in bytes from 1 to 9223372036854775807, digits with an "
        "optional K, M or G";
    return false;
  }
  uint64_t n = 0;
  // The value is at most range.high, which is no more than INT64_MAX, so the cast keeps it.
  if (readNumber(value, *known.range, &n)) {
    *field = static_cast<int64_t>(n);
    return true;
  }
  *expected = expectedNumber(*known.range);
  return false;
}

class ArgumentReader {
 public:
  ArgumentReader(int argc, const char* const* argv, Options* options,
                 std::string* mistake)
      : argc_(argc), argv_(argv), options_(options), mistake_(mistake) {}

  bool read();

 private:
  bool readLong(const char* arg);
  bool readShorts(const char* arg);
  void readOperand(const char* arg);
  bool apply(const KnownOption& known, const std::string& spelling,
             const char* value);
  bool checkCombinations();
  bool checkPictures();
  bool stopped() const { return options_->help || options_->version; }
  bool fail(const std::string& text) {
    *mistake_ = text;
    return false;
  }

  int argc_;
  const char* const* argv_;
  // Reading starts at 1 because argv[0] is the program's own name.
  int next_ = 1;
  // The first option other than --lsp, as written; empty: none.
  std::string notLsp_;
  Options* options_;
  std::string* mistake_;
};

bool ArgumentReader::read() {
  bool onlyOperands = false;
  // Once --help or --version is set, the remaining arguments are not read, so mistakes in them are
  // not reported. read then returns true without checking combinations.
  while (next_ < argc_ && !stopped()) {
    const char* arg = argv_[next_++];
    // A bare "-" and anything not starting with '-' are operands, and after "--" every argument is
    // one.
    if (onlyOperands || arg[0] != '-' || arg[1] == '\0') {
      readOperand(arg);
    } else if (std::strcmp(arg, "--") == 0) {
      onlyOperands = true;
    } else if (arg[1] == '-') {
      if (!readLong(arg)) return false;
    } else if (!readShorts(arg)) {
      return false;
    }
  }
  return stopped() || checkCombinations();
}

void ArgumentReader::readOperand(const char* arg) {
  // taskDir keeps the first operand and taskDirs keeps all of them. checkCombinations allows more
  // than one only for a batch.
  if (options_->taskDir == nullptr) options_->taskDir = arg;
  options_->taskDirs.push_back(arg);
}

bool ArgumentReader::readLong(const char* arg) {
  // Only the first '=' splits name and value, so "--batch=a=b" takes the value "a=b".
  const char* equals = std::strchr(arg, '=');
  size_t length =
      equals != nullptr ? static_cast<size_t>(equals - arg) : std::strlen(arg);
  std::string spelling(arg, length);
  // The name has to match in full; a shortened long name is reported as unrecognized.
  const KnownOption* known = findLong(spelling.substr(2));
  if (known == nullptr) return fail("unrecognized option " + quoted(arg));
  if (known->valueName == nullptr) {
    if (equals != nullptr) {
      // The message names the option as spelled before the '=', without its value.
      return fail("option '" + spelling + "' doesn't allow an argument");
    }
    return apply(*known, spelling, nullptr);
  }
  if (equals != nullptr) return apply(*known, spelling, equals + 1);
  if (next_ == argc_) {
    return fail("option '" + spelling + "' requires an argument");
  }
  return apply(*known, spelling, argv_[next_++]);
}

bool ArgumentReader::readShorts(const char* arg) {
  // In a bundle such as "-hV", each letter is looked up in turn, and the loop stops right after a
  // letter that sets help or version.
  for (const char* p = arg + 1; *p != '\0' && !stopped(); ++p) {
    const KnownOption* known = findShort(*p);
    if (known == nullptr) return fail("invalid option -- " + quoted(p, 1));
    std::string spelling = std::string("-") + *p;
    if (known->valueName == nullptr) {
      if (!apply(*known, spelling, nullptr)) return false;
      continue;
    }
    // "-j4" takes the rest of the bundle as the value and "-j 4" takes the next argument. Either
    // way the bundle ends here.
    if (p[1] != '\0') return apply(*known, spelling, p + 1);
    if (next_ == argc_) {
      return fail("option requires an argument -- '" + std::string(1, *p) +
                  "'");
    }
    return apply(*known, spelling, argv_[next_++]);
  }
  return true;
}

bool ArgumentReader::apply(const KnownOption& known,
                           const std::string& spelling, const char* value) {
  Options& o = *options_;
  // notLsp_ keeps the spelling of the first option that is not --lsp, as written ("-j" or
  // "--jobs"), for the message of checkCombinations.
  if (known.flag != &Options::lsp && notLsp_.empty()) notLsp_ = spelling;
  if (known.flag != nullptr) {
    // A flag given twice is simply set again; no option is refused for being repeated.
    o.*known.flag = true;
    return true;
  }
  std::string expected;
  if (known.number != nullptr) {
    // The number is written straight into its Options field.
    if (readNumberValue(known, value, &(o.*known.number), &expected)) {
      return true;
    }
  } else if (known.check(value, &expected)) {
    if (known.text != nullptr) {
      o.*known.text = value;
    } else {
      (o.*known.texts).push_back(value);
    }
    return true;
  }
  // Words from the check itself come first; the table's own words are used only when the check
  // gave none.
  if (expected.empty()) expected = known.expected;
  return fail("invalid value " + quoted(value) + " for " + spelling +
              ": expected " + expected);
}

bool ArgumentReader::checkCombinations() {
  const Options& o = *options_;
  // --lsp combined with any other option fails, and the message names the first other option
  // given.
  if (o.lsp && !notLsp_.empty()) {
    return fail("--lsp and " + notLsp_ +
                " cannot be used together (--lsp is a mode of its own)");
  }
  if (o.lsp && !o.taskDirs.empty()) {
    return fail("--lsp takes no TASK_DIR: the editor names the files");
  }
  bool batch = o.batchCases != nullptr || o.inputs != nullptr;
  // More than one task directory is accepted only with --batch or --inputs.
  if (o.taskDirs.size() > 1 && !batch) {
    return fail("extra operand " + quoted(o.taskDirs[1]) +
                ": only one task directory can be given");
  }
  if (!o.breaks.empty() && !o.debug) {
    return fail("--break works only with --debug");
  }
  if (o.debug) {
    // When several options conflict with --debug, the first in this order is named.
    const char* other = o.check                   ? "--check"
                        : o.batchCases != nullptr ? "--batch"
                        : o.inputs != nullptr     ? "--inputs"
                        : o.dot                   ? "--dot"
                        : o.traceFile != nullptr  ? "--trace"
                        : o.stats                 ? "--stats"
                                                  : nullptr;
    if (other != nullptr) {
      return fail(std::string("--debug and ") + other +
                  " cannot be used together (--debug is a mode of its own)");
    }
  }
  // jobs, maxMemory and maxSteps only take values from 1 upward, so 0 marks an option not given.
  // An explicit --delay is at least 0, so a negative delay is treated as not given.
  const char* batchOnly = o.json             ? "--json"
                          : o.csv            ? "--csv"
                          : o.jobs != 0      ? "--jobs"
                          : o.reference      ? "--reference"
                          : o.growth         ? "--growth"
                          : o.maxMemory != 0 ? "--max-memory"
                                             : nullptr;
  if (batchOnly != nullptr && !batch) {
    return fail(std::string(batchOnly) + " works only with --batch");
  }
  if (o.all && o.inputs == nullptr)
    return fail("--all works only with --inputs");
  // --csv conflicts with --json, --growth and --all; when several are given, the first in that
  // order is named.
  if (o.csv && (o.json || o.growth || o.all)) {
    return fail(std::string("--csv and ") +
                (o.json     ? "--json"
                 : o.growth ? "--growth"
                            : "--all") +
                " cannot be used together (--csv prints only the table of "
                "the task directories)");
  }
  // The later messages name the batch by the option that was actually given.
  const char* batchName = o.inputs != nullptr ? "--inputs" : "--batch";
  if (o.batchCases != nullptr && o.inputs != nullptr) {
    return fail(
        "--batch and --inputs cannot be used together (the inputs take the "
        "place of the cases file)");
  }
  // Pictures are checked before the --check and batch conflicts, so "--dot --check" is reported by
  // checkPictures as a mode conflict.
  if (!checkPictures()) return false;
  if (o.check) {
    const char* other = batch             ? batchName
                        : o.maxSteps != 0 ? "--max-steps"
                        : o.delay >= 0    ? "--delay"
                        : o.stats         ? "--stats"
                                          : nullptr;
    if (other != nullptr) {
      return fail(std::string("--check and ") + other +
                  " cannot be used together (--check does not run the "
                  "machine)");
    }
  }
  if (batch) {
    const char* other = o.delay >= 0 ? "--delay"
                        : o.stats    ? "--stats"
                                     : nullptr;
    if (other != nullptr) {
      return fail(std::string(batchName) + " and " + other +
                  " cannot be used together (a batch run shows no steps)");
    }
  }
  return true;
}

// A picture is a mode of its own: one picture at a time, no other mode,
// no step view (--delay, --stats), and --dot runs nothing (--max-steps).
// The plot draws the growth table of one task directory.
bool ArgumentReader::checkPictures() {
  const Options& o = *options_;
  // --plot needs --growth; --growth itself was already tied to a batch above.
  if (o.plotFile != nullptr && !o.growth) {
    return fail("--plot works only with --growth");
  }
  if (o.plotFile != nullptr && o.taskDirs.size() > 1) {
    return fail("extra operand " + quoted(o.taskDirs[1]) +
                ": --plot draws the growth of one task directory");
  }
  bool trace = o.traceFile != nullptr;
  if (!o.dot && !trace) return true;
  std::string picture = o.dot ? "--dot" : "--trace";
  // --dot together with --trace is reported as "--dot and --trace", before any other mode is
  // looked at.
  const char* mode = o.dot && trace            ? "--trace"
                     : o.check                 ? "--check"
                     : o.batchCases != nullptr ? "--batch"
                     : o.inputs != nullptr     ? "--inputs"
                                               : nullptr;
  if (mode != nullptr) {
    return fail(picture + " and " + mode +
                " cannot be used together (one mode at a time)");
  }
  // --max-steps conflicts only with --dot, since --trace runs the machine.
  const char* other = o.delay >= 0               ? "--delay"
                      : o.stats                  ? "--stats"
                      : o.dot && o.maxSteps != 0 ? "--max-steps"
                                                 : nullptr;
  if (other == nullptr) return true;
  return fail(picture + " and " + other + " cannot be used together (" +
              (o.dot ? "--dot does not run the machine"
                     : "--trace shows no steps and never waits") +
              ")");
}

}  // namespace

bool parseCommandLine(int argc, const char* const* argv, Options* options,
                      std::string* mistake) {
  return ArgumentReader(argc, argv, options, mistake).read();
}

namespace {

// Where the help of every option begins: after "  -h, --help" and blanks.
const size_t kHelpColumn = 21;

// One option's lines of --help: its spellings, then its help from
// kHelpColumn, every further line of it indented as far. Spellings that
// reach the column put the help on the next line.
std::string helpRow(const std::string& spellings, const char* help) {
  std::string row = "  " + spellings;
  // The help needs at least one blank before the column. Example: "  -h, --help" is 12 bytes and
  // gets 9 blanks to reach column 21. "      --max-memory SIZE" is 23 bytes, so its help starts on
  // the next line.
  if (row.size() + 1 >= kHelpColumn) {
    row += "\n";
    row.append(kHelpColumn, ' ');
  } else {
    row.append(kHelpColumn - row.size(), ' ');
  }
  for (const char* c = help; *c != '\0'; ++c) {
    row += *c;
    // Each line feed of the help is followed by indentation, so continuation lines start at the
    // help column.
    if (*c == '\n') row.append(kHelpColumn, ' ');
  }
  return row + "\n";
}

std::string helpRow(const KnownOption& known) {
  // Four blanks take the place of "-x, " so that the long names of options without a short name
  // line up.
  std::string spellings = known.shortName != '\0'
                              ? std::string("-") + known.shortName + ", "
                              : std::string("    ");
  spellings += std::string("--") + known.longName;
  if (known.valueName != nullptr) {
    spellings += std::string(" ") + known.valueName;
  }
  return helpRow(spellings, known.help);
}

}  // namespace

std::string helpText() {
  std::string text =
      "Usage: multitape [OPTION]... [TASK_DIR]\n"
      "Run the multi-tape Turing machine of a task: list its rules, then "
      "run it\n"
      "step by step. The task is read from TASK_DIR, or from the current\n"
      "directory: its work/option.txt names the task file.\n"
      "\n";
  for (const KnownOption& known : kOptions) text += helpRow(known);
  // The "--" row has no table entry because read handles it before any option is looked up.
  text += helpRow("    --", "end the options");
  return text +
         "\n"
         "Exit status: 0 after a normal end, 1 after a failure (also a "
         "warning of\n"
         "--check, a failed case of --batch), 2 for a mistake on the "
         "command line.\n"
         "\n"
         "multitape " MULTITAPE_VERSION
         ". The manual: man multitape, or README.md.\n";
}

std::string versionText() {
  return "multitape " MULTITAPE_VERSION "\n";
}

std::string usageErrorText(const std::string& mistake) {
  std::string text;
  size_t begin = 0;
  // The do-while makes even an empty mistake print one "multitape: " line. A trailing line feed
  // adds no empty line: for "a\n", begin reaches the size and the loop ends after "multitape: a".
  do {
    size_t end = mistake.find('\n', begin);
    if (end == std::string::npos) end = mistake.size();
    text += "multitape: " + mistake.substr(begin, end - begin) + "\n";
    begin = end + 1;
  } while (begin < mistake.size());
  return text + "Try 'multitape --help' for more information.\n";
}
