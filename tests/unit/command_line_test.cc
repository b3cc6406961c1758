/*
 * Tests the command-line parser by running word lists through it and comparing a compact rendering
 * of the result with an expected string. outcome() puts the program name in front of the words,
 * calls parseCommandLine, and returns either the mistake behind a "mistake: " prefix or
 * describe()'s list of the options that differ from their defaults. AcceptedTest and MistakeTest
 * share the Line parameter type and differ only in that prefix. The remaining tests check three
 * things: that the help text spells every option, that each option word in the help is one the
 * parser accepts, and the exact version and usage-error texts.
 */
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch/every_input.h"
#include "app/cli/version.h"
#include "app/print/error_lines.h"

namespace {

// The options that differ from their defaults, in a fixed order.
std::string describe(const Options& o) {
  // Each option found adds a leading space and its name. The single space in front of the first
  // one is dropped at the end, so the result has no leading or trailing space.
  std::ostringstream text;
  if (o.help) text << " help";
  if (o.version) text << " version";
  // A null pointer is the default for the text options, and 0 for the numeric ones, so any of
  // these being set shows it was given.
  if (o.taskDir != nullptr) text << " dir=" << o.taskDir;
  if (o.maxSteps != 0) text << " max-steps=" << o.maxSteps;
  // Delay uses -1 as its unset value because 0 is a valid delay: "--delay 0" must still print
  // "delay=0".
  if (o.delay != -1) text << " delay=" << o.delay;
  if (o.stats) text << " stats";
  if (o.explain) text << " explain";
  if (o.check) text << " check";
  if (o.batchCases != nullptr) text << " batch=" << o.batchCases;
  if (o.json) text << " json";
  if (o.jobs != 0) text << " jobs=" << o.jobs;
  if (o.maxMemory != 0) text << " max-memory=" << o.maxMemory;
  if (o.debug) text << " debug";
  // Every --break is kept, in command order, so repeats print one after another, for example
  // "break=q1 break=rules.txt:3 break=-x".
  for (const char* place : o.breaks) text << " break=" << place;
  if (o.dot) text << " dot";
  if (o.traceFile != nullptr) text << " trace=" << o.traceFile;
  if (o.plotFile != nullptr) text << " plot=" << o.plotFile;
  // A single operand appears only as dir=. The list is printed only for two or more, with every
  // directory followed by ';'. For example, {"a", "b", "--help"} gives "help dir=a dirs=a;b;".
  if (o.taskDirs.size() > 1) {
    text << " dirs=";
    for (const char* dir : o.taskDirs) text << dir << ";";
  }
  if (o.reference != nullptr) text << " reference=" << o.reference;
  // The inputs value is re-read with readInputWords so the expectation shows how it splits. The
  // suite expects "ab:12" to give "ab,12" and "a:b:0" to give "a:b,0".
  if (o.inputs != nullptr) {
    InputWords words;
    std::string expected;
    readInputWords(o.inputs, &words, &expected);
    text << " inputs=" << words.letters << "," << words.maxLength;
  }
  if (o.growth) text << " growth";
  if (o.all) text << " all";
  if (o.csv) text << " csv";
  // With every option at its default the stream stays empty, and substr(1) is skipped so the empty
  // command line describes as "".
  std::string s = text.str();
  return s.empty() ? s : s.substr(1);
}

// Parses the words as the arguments after the program's name: the options
// read, or "mistake: " and the mistake.
std::string outcome(const std::vector<std::string>& words) {
  // parseCommandLine reads argv as a C main would, so the first entry is the program's name and
  // the words are the arguments after it.
  std::vector<const char*> argv = {"multitape"};
  // The pointers refer into the caller's strings, which outlive the parse because `words` is held
  // by reference for the whole call.
  for (const std::string& word : words) argv.push_back(word.c_str());
  Options options;
  std::string mistake;
  // A false return means `mistake` holds the message. On that path `options` is not described at
  // all.
  if (!parseCommandLine(static_cast<int>(argv.size()), argv.data(), &options,
                        &mistake)) {
    return "mistake: " + mistake;
  }
  return describe(options);
}

// One parameter for both suites: the words after the program name, and either the description or
// the mistake text without its prefix.
struct Line {
  std::vector<std::string> words;
  std::string expected;
};

// googletest calls this to name a failing parameter. Each word is bracketed so that empty words,
// spaces and dashes stay visible, for example [--][--stats].
void PrintTo(const Line& line, std::ostream* os) {
  for (const std::string& word : line.words) *os << '[' << word << ']';
}

// Parameterized over lines whose parse must succeed.
class AcceptedTest : public testing::TestWithParam<Line> {};

// The expected text follows describe()'s fixed order, not the order of the words.
TEST_P(AcceptedTest, ReadsTheOptions) {
  EXPECT_EQ(GetParam().expected, outcome(GetParam().words));
}

// The expectations are in describe()'s order, so "--explain task --stats" and "task --stats
// --explain" both give "dir=task stats explain". They show that a required value is taken from the
// next word even when that word begins with a dash, and that the last value of a repeated option
// wins. Sizes are in powers of 1024: 3M gives 3 * 1048576 = 3145728, and 8589934591G gives 2^63 -
// 2^30 = 9223372035781033984.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, AcceptedTest,
    testing::Values(
        Line{{}, ""}, Line{{"task"}, "dir=task"},
        Line{{"../a dir/task"}, "dir=../a dir/task"},
        Line{{"C:\\tasks\\copy"}, "dir=C:\\tasks\\copy"},
        // A lone dash is an operand; after "--" everything is.
        Line{{"-"}, "dir=-"}, Line{{"--", "--stats"}, "dir=--stats"},
        Line{{"--stats", "--", "-j4"}, "dir=-j4 stats"}, Line{{""}, "dir="},
        // A second "--" is the task directory.
        Line{{"--", "--"}, "dir=--"},
        // Options and the operand in any order.
        Line{{"task", "--stats", "--explain"}, "dir=task stats explain"},
        Line{{"--explain", "task", "--stats"}, "dir=task stats explain"},
        // A value after '=', or as the next word even when it begins with
        // a dash.
        Line{{"--max-steps", "5"}, "max-steps=5"},
        Line{{"--max-steps=5"}, "max-steps=5"},
        Line{{"--max-steps", "007"}, "max-steps=7"},
        Line{{"--max-steps=9223372036854775807"},
             "max-steps=9223372036854775807"},
        Line{{"--delay", "0"}, "delay=0"},
        Line{{"--delay=2147483647"}, "delay=2147483647"},
        Line{{"--delay", "5", "--delay=6"}, "delay=6"},
        // The last value of a repeated option counts.
        Line{{"--max-steps", "5", "--max-steps=6"}, "max-steps=6"},
        Line{{"--max-steps=6", "--max-steps", "5"}, "max-steps=5"},
        Line{{"--batch", "c", "-j4", "--jobs", "2"}, "batch=c jobs=2"},
        Line{{"--batch", "c", "--jobs=2", "-j4"}, "batch=c jobs=4"},
        Line{{"--batch", "-cases"}, "batch=-cases"},
        Line{{"--batch=a=b"}, "batch=a=b"},
        Line{{"--batch", "c", "-j4"}, "batch=c jobs=4"},
        Line{{"--batch", "c", "-j", "4"}, "batch=c jobs=4"},
        Line{{"-j2147483647", "--batch=c"}, "batch=c jobs=2147483647"},
        Line{{"--jobs=1", "--json", "--batch", "c", "t"},
             "dir=t batch=c json jobs=1"},
        Line{{"--batch", "c", "--max-steps", "10"}, "max-steps=10 batch=c"},
        // A size in bytes, KiB, MiB or GiB.
        Line{{"--batch=c", "--max-memory", "1"}, "batch=c max-memory=1"},
        Line{{"--batch=c", "--max-memory=2k"}, "batch=c max-memory=2048"},
        Line{{"--batch=c", "--max-memory=3M"}, "batch=c max-memory=3145728"},
        Line{{"--batch=c", "--max-memory=1g"}, "batch=c max-memory=1073741824"},
        Line{{"--batch=c", "--max-memory=8589934591G"},
             "batch=c max-memory=9223372035781033984"},
        Line{{"--batch=c", "--max-memory=9223372036854775807"},
             "batch=c max-memory=9223372036854775807"},
        // Every batch run has the budget, --inputs too.
        Line{{"--inputs=ab:2", "--max-memory=1k"},
             "max-memory=1024 inputs=ab,2"},
        Line{{"--check", "--explain", "t"}, "dir=t explain check"},
        Line{{"--dot", "--explain", "t"}, "dir=t explain dot"},
        Line{{"--trace", "run.svg", "--max-steps=9", "--explain"},
             "max-steps=9 explain trace=run.svg"},
        Line{{"--trace=-a.svg", "t"}, "dir=t trace=-a.svg"},
        Line{{"--inputs", "a:3", "--growth", "--plot", "g.svg", "t"},
             "dir=t plot=g.svg inputs=a,3 growth"},
        Line{{"--max-steps", "3", "--delay", "0", "--stats", "--explain"},
             "max-steps=3 delay=0 stats explain"},
        // Every --break counts, in order.
        Line{{"--break", "q1", "t", "--debug", "--break=rules.txt:3", "--break",
              "-x", "--max-steps=5", "--delay", "0", "--explain"},
             "dir=t max-steps=5 delay=0 explain debug break=q1 "
             "break=rules.txt:3 break=-x"},
        // -h and -V end the reading: nothing after them is looked at, and
        // no combination is checked.
        Line{{"-h"}, "help"}, Line{{"--help"}, "help"}, Line{{"-V"}, "version"},
        Line{{"--version"}, "version"}, Line{{"-hV"}, "help"},
        Line{{"-Vh"}, "version"}, Line{{"--help", "--bogus"}, "help"},
        Line{{"-hx"}, "help"}, Line{{"--version", "--max-steps"}, "version"},
        Line{{"--json", "--help"}, "help json"},
        // A batch run takes several task directories, its own options and
        // --explain (which it implies).
        Line{{"--batch", "c", "a", "b", "--", "-c"},
             "dir=a batch=c dirs=a;b;-c;"},
        Line{{"--batch", "c", "--explain"}, "explain batch=c"},
        Line{{"t", "--inputs", "ab:12", "--all", "--growth"},
             "dir=t inputs=ab,12 growth all"},
        Line{{"--inputs=a:b:0", "--csv", "-j3", "x", "y"},
             "dir=x jobs=3 dirs=x;y; inputs=a:b,0 csv"},
        Line{{"--batch", "c", "--reference", "r", "--json", "--growth"},
             "batch=c json reference=r growth"},
        Line{{"--inputs", "01:3", "--reference=r"}, "reference=r inputs=01,3"},
        Line{{"a", "b", "--help"}, "help dir=a dirs=a;b;"}));

// Parameterized over lines the parser must reject, each with the exact message expected.
class MistakeTest : public testing::TestWithParam<Line> {};

// The "mistake: " prefix is added here so the cases list only the parser's own message.
TEST_P(MistakeTest, IsNamed) {
  EXPECT_EQ("mistake: " + GetParam().expected, outcome(GetParam().words));
}

// Shared message tails for numeric values. They name the whole accepted range, so each bound in
// the Values suite is checked against the same wording.
const char kSteps[] = ": expected a whole number from 1 to 9223372036854775807";
const char kMs[] =
    ": expected milliseconds, a whole number from 0 to 2147483647";
const char kJobs[] = ": expected a whole number from 1 to 2147483647";

// The line carries --batch=c because --max-memory is otherwise rejected as working only with
// --batch. That way only the size value itself can be at fault.
Line badSize(const std::string& value) {
  return {{"--batch=c", "--max-memory", value},
          "invalid value '" + value +
              "' for --max-memory: expected a size in bytes from 1 to "
              "9223372036854775807, digits with an optional K, M or G"};
}

// --max-steps is valid on its own, so the line holds nothing but the option and the value under
// test.
Line badSteps(const std::string& value) {
  return {{"--max-steps", value},
          "invalid value '" + value + "' for --max-steps" + kSteps};
}

// Mistakes found while reading the words: unknown long or short names, a missing required value,
// and a value given to a flag. For a bundled short option such as "-xh", the first unknown letter
// is reported.
INSTANTIATE_TEST_SUITE_P(
    Options, MistakeTest,
    testing::Values(
        Line{{"--bogus"}, "unrecognized option '--bogus'"},
        Line{{"--bogus=1"}, "unrecognized option '--bogus=1'"},
        // No abbreviations, and names are case-sensitive.
        Line{{"--hel"}, "unrecognized option '--hel'"},
        Line{{"--HELP"}, "unrecognized option '--HELP'"},
        Line{{"---help"}, "unrecognized option '---help'"},
        Line{{"-x"}, "invalid option -- 'x'"},
        Line{{"-v"}, "invalid option -- 'v'"},
        Line{{"-xh"}, "invalid option -- 'x'"},
        Line{{"--max-steps"}, "option '--max-steps' requires an argument"},
        Line{{"--batch"}, "option '--batch' requires an argument"},
        Line{{"-j"}, "option requires an argument -- 'j'"},
        Line{{"--stats=yes"}, "option '--stats' doesn't allow an argument"},
        Line{{"--help="}, "option '--help' doesn't allow an argument"},
        // A control byte of an argument shows as '?': one line, no escape.
        Line{{"--\x1b[2J"}, "unrecognized option '--?[2J'"},
        Line{{"-\n"}, "invalid option -- '?'"}));

// Values just outside each range must fail and not wrap. 9223372036854775808 is one past the
// largest int64, and 18446744073709551616 and 18446744073709551626 are 2^64 and 2^64 + 10, which
// would wrap to 0 and 10 in 64-bit arithmetic. For sizes, 8589934592G is 2^33 * 2^30 = 2^63, one
// past the limit. For --delay, 4294967296 is 2^32.
INSTANTIATE_TEST_SUITE_P(
    Values, MistakeTest,
    testing::Values(
        badSteps("0"), badSteps(""), badSteps("-1"), badSteps("+1"),
        badSteps(" 1"), badSteps("1 "), badSteps("1x"), badSteps("0x10"),
        badSteps("1e3"), badSteps("--stats"), badSteps("9223372036854775808"),
        badSteps("18446744073709551616"), badSteps("18446744073709551626"),
        Line{{"--delay=-1"},
             std::string("invalid value '-1' for --delay") + kMs},
        Line{{"--delay", "2147483648"},
             std::string("invalid value '2147483648' for --delay") + kMs},
        Line{{"--delay", "4294967296"},
             std::string("invalid value '4294967296' for --delay") + kMs},
        Line{{"--delay", "1.5"},
             std::string("invalid value '1.5' for --delay") + kMs},
        Line{{"--batch=c", "-j0"},
             std::string("invalid value '0' for -j") + kJobs},
        Line{{"--batch=c", "-jx"},
             std::string("invalid value 'x' for -j") + kJobs},
        Line{{"--batch=c", "--jobs", "2147483648"},
             std::string("invalid value '2147483648' for --jobs") + kJobs},
        Line{{"--batch="},
             "invalid value '' for --batch: expected the name of a cases "
             "file"},
        Line{{"--trace", ""},
             "invalid value '' for --trace: expected the name of an SVG "
             "file"},
        Line{{"--plot="},
             "invalid value '' for --plot: expected the name of an SVG "
             "file"},
        Line{{"--debug", "--break="},
             "invalid value '' for --break: expected a state, a line or "
             "FILE:LINE"},
        badSize("0"), badSize("0K"), badSize(""), badSize("K"), badSize("-1"),
        badSize("+1K"), badSize("1T"), badSize("1KB"), badSize("1 K"),
        badSize("1.5G"), badSize("9223372036854775808"), badSize("8589934592G"),
        badSize("18446744073709551616")));

// Mistakes in how the options combine, found after reading. The message names the pair in a fixed
// order, not the order typed: "--max-steps=5 --check" reports "--check and --max-steps". The byte
// pair \xd0\xb7 passes through the operand echo unchanged, while the trailing escape byte becomes
// '?'.
INSTANTIATE_TEST_SUITE_P(
    Combinations, MistakeTest,
    testing::Values(
        Line{{"a", "b"},
             "extra operand 'b': only one task directory can be given"},
        Line{{"a", "b", "c"},
             "extra operand 'b': only one task directory can be given"},
        Line{{"--", "a", "-b"},
             "extra operand '-b': only one task directory can be given"},
        Line{{"--", "--", "--"},
             "extra operand '--': only one task directory can be given"},
        Line{{"a", "\xd0\xb7\x1b"},
             "extra operand '\xd0\xb7?': only one task directory can be "
             "given"},
        Line{{"--json"}, "--json works only with --batch"},
        Line{{"-j2"}, "--jobs works only with --batch"},
        Line{{"--max-memory=1G"}, "--max-memory works only with --batch"},
        Line{{"--check", "--batch", "c"},
             "--check and --batch cannot be used together (--check does not "
             "run the machine)"},
        Line{{"--max-steps=5", "--check"},
             "--check and --max-steps cannot be used together (--check does "
             "not run the machine)"},
        Line{{"--check", "--delay", "0"},
             "--check and --delay cannot be used together (--check does not "
             "run the machine)"},
        Line{{"--check", "--stats"},
             "--check and --stats cannot be used together (--check does not "
             "run the machine)"},
        Line{{"--batch", "c", "--delay", "0"},
             "--batch and --delay cannot be used together (a batch run shows "
             "no steps)"},
        Line{{"--stats", "--batch", "c"},
             "--batch and --stats cannot be used together (a batch run shows "
             "no steps)"},
        // A picture is a mode: one at a time, none with another mode.
        Line{{"--dot", "--trace", "a.svg"},
             "--dot and --trace cannot be used together (one mode at a "
             "time)"},
        Line{{"--check", "--dot"},
             "--dot and --check cannot be used together (one mode at a "
             "time)"},
        Line{{"--trace=a.svg", "--batch", "c"},
             "--trace and --batch cannot be used together (one mode at a "
             "time)"},
        Line{{"--dot", "--max-steps", "5"},
             "--dot and --max-steps cannot be used together (--dot does not "
             "run the machine)"},
        Line{{"--dot", "--stats"},
             "--dot and --stats cannot be used together (--dot does not run "
             "the machine)"},
        Line{{"--delay=0", "--trace=a.svg"},
             "--trace and --delay cannot be used together (--trace shows no "
             "steps and never waits)"},
        Line{{"--trace=a.svg", "--stats"},
             "--trace and --stats cannot be used together (--trace shows no "
             "steps and never waits)"},
        Line{{"--inputs", "a:2", "--dot"},
             "--dot and --inputs cannot be used together (one mode at a "
             "time)"},
        // The plot draws the growth table of one task directory.
        Line{{"--batch", "c", "--plot", "g.svg"},
             "--plot works only with --growth"},
        Line{{"--plot=g.svg"}, "--plot works only with --growth"},
        Line{{"--plot=g.svg", "--growth"}, "--growth works only with --batch"},
        Line{{"--inputs", "a:2", "--growth", "--plot=g.svg", "t", "u"},
             "extra operand 'u': --plot draws the growth of one task "
             "directory"},
        Line{{"--inputs", "ab:1", "--stats"},
             "--inputs and --stats cannot be used together (a batch run "
             "shows no steps)"},
        Line{{"--check", "--inputs", "a:1"},
             "--check and --inputs cannot be used together (--check does not "
             "run the machine)"},
        Line{{"--csv"}, "--csv works only with --batch"},
        Line{{"--reference", "r", "t"}, "--reference works only with --batch"},
        Line{{"--growth"}, "--growth works only with --batch"},
        Line{{"--batch", "c", "--all"}, "--all works only with --inputs"},
        Line{{"--all"}, "--all works only with --inputs"},
        Line{{"--batch", "c", "--json", "--csv"},
             "--csv and --json cannot be used together (--csv prints only the "
             "table of the task directories)"},
        Line{{"--batch", "c", "--csv", "--growth"},
             "--csv and --growth cannot be used together (--csv prints only "
             "the table of the task directories)"},
        Line{{"--inputs", "a:1", "--all", "--csv"},
             "--csv and --all cannot be used together (--csv prints only the "
             "table of the task directories)"},
        Line{{"--batch", "c", "--inputs", "ab:1"},
             "--batch and --inputs cannot be used together (the inputs take "
             "the place of the cases file)"},
        Line{{"--inputs", "aa:1"},
             "invalid value 'aa:1' for --inputs: expected LETTERS:N with "
             "each letter once"},
        Line{{"--inputs", "ab"},
             "invalid value 'ab' for --inputs: expected LETTERS:N, the "
             "letters, a colon and a length"},
        Line{{"--batch", "c", "--reference="},
             "invalid value '' for --reference: expected the reference's "
             "task directory"},
        Line{{"--break", "q1"}, "--break works only with --debug"},
        Line{{"--break", "q1", "--check"}, "--break works only with --debug"},
        Line{{"--debug", "--check"},
             "--debug and --check cannot be used together (--debug is a "
             "mode of its own)"},
        Line{{"--batch=c", "--debug"},
             "--debug and --batch cannot be used together (--debug is a "
             "mode of its own)"},
        Line{{"--debug", "--stats"},
             "--debug and --stats cannot be used together (--debug is a "
             "mode of its own)"},
        Line{{"--debug", "--dot"},
             "--debug and --dot cannot be used together (--debug is a "
             "mode of its own)"},
        Line{{"--debug", "--json"}, "--json works only with --batch"},
        Line{{"--lsp", "--check"},
             "--lsp and --check cannot be used together (--lsp is a mode "
             "of its own)"},
        Line{{"--max-steps=5", "--lsp"},
             "--lsp and --max-steps cannot be used together (--lsp is a "
             "mode of its own)"},
        Line{{"--lsp", "dir"},
             "--lsp takes no TASK_DIR: the editor names the files"}));

// The help must open with the usage line. Every option's spelling must appear indented by two
// spaces and followed by a space or a line end.
TEST(CommandLineTest, HelpListsEveryOptionAndTheVersion) {
  std::string help = helpText();
  EXPECT_EQ(0u, help.find("Usage: multitape [OPTION]... [TASK_DIR]\n"));
  for (const char* option : {"-h, --help",
                             "-V, --version",
                             "--max-steps N",
                             "--delay MS",
                             "--stats",
                             "--explain",
                             "--check",
                             "--batch CASES",
                             "--json",
                             "-j, --jobs N",
                             "--max-memory SIZE",
                             "--inputs LETTERS:N",
                             "--reference REF_DIR",
                             "--dot",
                             "--trace FILE.svg",
                             "--plot FILE.svg",
                             "--all",
                             "--growth",
                             "--csv",
                             "--debug",
                             "--break PLACE",
                             "--lsp"}) {
    // The two leading spaces tie the match to the start of an option entry, so "--json" is not
    // found inside some other text.
    std::string spelled = std::string("  ") + option;
    EXPECT_TRUE(help.find(spelled + " ") != std::string::npos ||
                help.find(spelled + "\n") != std::string::npos)
        << option;
  }
  // Spellings that reach the help's column put the help on the next line.
  EXPECT_NE(std::string::npos,
            help.find("\n      --trace FILE.svg\n"
                      "                     run without a step view"));
  // The help also carries the version, in the same "multitape X.Y.Z" form that versionText prints.
  EXPECT_NE(std::string::npos,
            help.find(std::string("multitape ") + MULTITAPE_VERSION));
}

// Every option word on an option line of the help is one the parser knows.
TEST(CommandLineTest, EveryOptionOfTheHelpIsAccepted) {
  // Option lines are read from the help text itself, so an option added to the help but not to the
  // parser fails here.
  std::istringstream help(helpText());
  int options = 0;
  for (std::string line; std::getline(help, line);) {
    std::smatch match;
    // The pattern matches lines starting with two or more spaces and a dash word (ended by a comma
    // or whitespace), optionally followed by ", " and a second spelling. Group 1 is the first
    // spelling and group 3 the second.
    if (!std::regex_search(line, match,
                           std::regex("^  +(-[^\\s,]*)(, (-\\S*))?"))) {
      continue;
    }
    for (int group : {1, 3}) {
      std::string word = match[group].str();
      // Group 3 is empty when a line has one spelling. A bare "--" ends option reading, so it is
      // not an option to test.
      if (word.empty() || word == "--") continue;
      // The "1" fills in any required value, and --batch=c keeps batch-only options legal. The
      // test checks only that no message mentioning "option" appears, since reading mistakes all
      // contain that word. A combination mistake, such as --check with --batch, can still occur
      // and passes.
      std::string parsed = outcome({word, "1", "--batch=c"});
      EXPECT_EQ(std::string::npos, parsed.find("option")) << line << parsed;
      ++options;
    }
  }
  // The help has 22 option entries, three of which (-h, -V and -j) have a short spelling as well,
  // giving 25 words.
  EXPECT_EQ(25, options);
}

TEST(CommandLineTest, VersionComesFromTheProject) {
  // The version must be exactly three dot-separated whole numbers.
  EXPECT_TRUE(std::regex_match(MULTITAPE_VERSION,
                               std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
      << MULTITAPE_VERSION;
  // versionText is the program name, the version and a single newline.
  EXPECT_EQ(std::string("multitape ") + MULTITAPE_VERSION + "\n",
            versionText());
}

TEST(CommandLineTest, UsageErrorIsTheMistakeAndWhereHelpIs) {
  // The tab in the directory name is shown as '?', keeping the message on one line. A second line
  // points to --help.
  EXPECT_EQ(
      "multitape: cannot enter the task directory 'no?such'\n"
      "Try 'multitape --help' for more information.\n",
      usageErrorText(cannotEnterMistake("no\tsuch")));
}

}  // namespace
