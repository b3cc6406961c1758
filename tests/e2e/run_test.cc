// Whole runs through the real binary: the listing, the step views, the
// failures of the parser, the tapes, the engine and the output file, and
// the keys each phase reads.
#include <gtest/gtest.h>

#include "case.h"
#include "task.h"

namespace e2e {
namespace {

// One input tape "#ab" and one work tape, no pause.
const char kTwoTapes[] = "rules.txt 1 tapes.txt 1 out.txt 0\n";

std::vector<File> twoTapes(const std::string& rules) {
  return taskFiles(kTwoTapes, "#ab", rules);
}

// The failure line that follows the view of a failing first step.
std::string firstStepFails(const std::string& header,
                           const std::string& message) {
  return header + "\n#ab\n#^^^^" + failure(message);
}

// A run that fails ends with the failure line; it writes no output file.
std::vector<Case> runFailureCases() {
  const std::string keep = "an older result\n";
  return {
      {"LeftOfTheLeftEnd", twoTapes("q0 #,# -> # LC q1\n"), "",
       "group Sost Name : q0\nq0 [#,#] |-> [#] LC q1\n\n" +
           firstStepFails("q0[#,#] |-> [#] LC q1", kLeftEnd),
       1, std::nullopt},
      {"MoveLetterThatIsNotAMove", twoTapes("q0 #,# -> # Rr q1\n"), "",
       "group Sost Name : q0\nq0 [#,#] |-> [#] Rr q1\n\n" +
           firstStepFails("q0[#,#] |-> [#] Rr q1", kBadMove),
       1, std::nullopt},
      // The failure is raised before the step is shown.
      {"NoRuleAcceptsTheSymbols", twoTapes("q0 a,# -> # RR q1\n"), "",
       "group Sost Name : q0\nq0 [a,#] |-> [#] RR q1\n\n" +
           failure(kNoTransition),
       1, std::nullopt},
      // A later step fails: the first view stands, the second is not shown.
      {"NoRuleInTheSecondStep",
       twoTapes("q0 #,# -> # RR q1\nq1 b,^ -> x CC end\n"), "",
       "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
       "group Sost Name : q1\nq1 [b,^] |-> [x] CC end\n\n"
       "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^" +
           failure(kNoTransition),
       1, std::nullopt},
      {"FailingRunLeavesTheOutputFileAlone",
       {{"work/option.txt", "task.txt"},
        {"task.txt", kTwoTapes},
        {"tapes.txt", "#ab"},
        {"rules.txt", "q0 #,# -> # CL q1\n"},
        {"out.txt", keep}},
       "",
       "group Sost Name : q0\nq0 [#,#] |-> [#] CL q1\n\n" +
           firstStepFails("q0[#,#] |-> [#] CL q1", kLeftEnd),
       1,
       keep},
  };
}

// The parser fails before the listing: only the failure line is printed.
std::vector<Case> parseFailureCases() {
  struct Rule {
    const char* name;
    const char* rules;
    const char* message;
    const char* task = kTwoTapes;
  };
  // One input tape and two work tapes.
  const char* threeTapes = "rules.txt 1 tapes.txt 2 out.txt 0";
  const Rule rules[] = {
      {"ReadSetsMissingAComma", "q0 #  -> # RR q1\n", kCommas},
      {"ReadSetTwoSymbols", "q0 ab,# -> # RR q1\n", kCommas},
      {"CommaInsideBraces", "q0 {a,b},# -> # RR q1\n", kCommas},
      {"BracesNotClosed", "q0 #,{# -> # RR q1\n", kCommas},
      {"WritesTwoSymbols", "q0 #,#,# -> xy,z RRR q1\n", kCommas, threeTapes},
      {"WritesMissingAComma", "q0 #,#,# -> x RRR q1\n", kCommas, threeTapes},
      // A backslash without digits copies tape 0; the x is then no comma.
      {"CopyWithoutNumber", R"(q0 #,#,# -> \x,y RRR q1)", kCommas, threeTapes},
      {"CopyFromTapeTwo", R"(q0 #,# -> \2 RR q1)", kCopyTape},
      {"CopyFromNegativeTape", R"(q0 #,# -> \-1 RR q1)", kCopyTape},
      // 4294967296 wraps to 0 in 32 bits; 4294967295 to -1.
      {"CopyFromWrappedNegativeTape", R"(q0 #,# -> \4294967295 RR q1)",
       kCopyTape},
      {"TooFewMoves", "q0 #,# -> # R q1\n", kMoveCount},
      {"TooManyMoves", "q0 #,# -> # RRR q1\n", kMoveCount},
      // A later rule fails: the rules parsed before it are not listed.
      {"SecondRuleFails", "q0 #,# -> # RR q1\nq1 a,^ -> \\0 R q1\n",
       kMoveCount},
      // The state word is the last word: the read-set word is empty.
      {"StateWordAtTheEnd", "q0 #,# -> # CC end\nq1", kCommas},
  };
  std::vector<Case> cases;
  for (const Rule& rule : rules) {
    cases.push_back({rule.name, taskFiles(rule.task, "#ab", rule.rules), "",
                     failure(rule.message), 1, std::nullopt});
  }
  return cases;
}

// After a run that ends normally the output is written; when it cannot
// be, the failure follows the banner.
std::vector<Case> outputCases() {
  const std::string ran = copyRun();
  std::vector<File> intoDirectory = copyTaskWritingTo("outdir");
  intoDirectory.push_back({"outdir/keep", ""});
  std::vector<File> inSubdirectory =
      copyTaskWritingTo(R"(.\outdir\result.txt)");
  inSubdirectory.push_back({"outdir/keep", ""});
  std::vector<File> replacing = copyTaskWritingTo("out.txt");
  replacing.push_back({"out.txt", "an older and much longer result\n"});
  return {
      {"WorkedExample", copyTaskFiles(), "", copyTranscript(), 0, kCopyOutput},
      {"ReplacesAnOlderOutputFile", replacing, "", ran + kPrompt, 0,
       kCopyOutput},
      {"OutputNameWithRefusedCharacter", copyTaskWritingTo("out|put.txt"), "",
       ran + failure(kCannotWrite), 1, std::nullopt, "out|put.txt"},
      {"OutputInMissingDirectory", copyTaskWritingTo(R"(nodir\out.txt)"), "",
       ran + failure(kCannotWrite), 1, std::nullopt, "nodir"},
      {"OutputNameIsADirectory", intoDirectory, "", ran + failure(kCannotWrite),
       1, std::nullopt, "out.txt"},
      {"OutputNameTooLongForTheSystem",
       copyTaskWritingTo(std::string(5000, 'o')), "",
       ran + failure(kCannotWrite), 1, std::nullopt},
      {"OutputNameEndingInASeparator", copyTaskWritingTo(R"(newdir\)"), "",
       ran + failure(kCannotWrite), 1, std::nullopt, "newdir"},
      {"OutputInSubdirectory", inSubdirectory, "", ran + kPrompt, 0,
       kCopyOutput, "outdir/result.txt"},
  };
}

// Rules files that hold no rules, odd words or every form of rule.
std::vector<Case> rulesFileCases() {
  const std::string keep = "not touched\n";
  auto withOld = [&](const std::string& rules) {
    std::vector<File> files = twoTapes(rules);
    files.push_back({"out.txt", keep});
    return files;
  };
  // Without rules no key is read before the prompt: the prompt ends at the
  // first space and leaves the rest.
  return {
      {"RulesFileMissing",
       {{"work/option.txt", "task.txt"},
        {"task.txt", kTwoTapes},
        {"tapes.txt", "#ab"}},
       "",
       failure(kCannotOpen),
       1,
       std::nullopt},
      {"RulesFileEmpty", withOld(""), " x ", kPrompt, 0, keep, "out.txt", 1},
      {"RulesFileOnlyComments",
       withOld("\\ one\n\\\n   \\ three q0 #,# -> # RR q1\r\n\\ last"), " x ",
       kPrompt, 0, keep, "out.txt", 1},
      // With no work tape the output file is empty, and replaces an old one.
      {"NoWorkTapesGivesAnEmptyOutputFile",
       {{"work/option.txt", "task.txt"},
        {"task.txt", "rules.txt 1 tapes.txt 0 out.txt 0"},
        {"tapes.txt", "#ab"},
        {"rules.txt", "q0 # -> x R end\n"},
        {"out.txt", keep}},
       "",
       "group Sost Name : q0\nq0 [#] |-> [] R end\n\nq0[#] |-> [] R end\n#ab" +
           std::string(kEnd) + kPrompt,
       0,
       ""},
      // The text ends after the moves word: the next state is empty, which
      // no group carries, so the machine halts after one step.
      {"RuleWithoutNextStateAtTheEnd", twoTapes("q0 #,# -> # CC"), "",
       "group Sost Name : q0\nq0 [#,#] |-> [#] CC \n\n"
       "q0[#,#] |-> [#] CC \n#ab\n#^^^^" +
           std::string(kEnd) + kPrompt,
       0, "#^^^^\n"},
      // Every form of read set and write element, groups in order of their
      // first rule; then no rule accepts "###".
      {"ListingShowsTheRulesAsParsed",
       taskFiles("rules.txt 1 tapes.txt 2 out.txt 0", "#ab",
                 "\\ a comment q9 #,#,# -> x,y CCC q9\n"
                 "q0 a,,{01} -> \\0,x RCL q1\n"
                 "q1 {},{}, -> ,y CCC q0\n"
                 "q0 {01},,^ -> x, LLL q2 trailing words\n"
                 "q0\n^,b,cxyz -> \\00,\\2\r\nRRR q1\n"),
       "",
       "group Sost Name : q0\n"
       "q0 [a,,01] |-> [\\0,x] RCL q1\n"
       "q0 [01,,^] |-> [x,\\2] LLL q2\n"
       "q0 [^,b,c] |-> [\\0,\\2] RRR q1\n\n"
       "group Sost Name : q1\n"
       "q1 [,,] |-> [\\1,y] CCC q0\n\n" +
           failure(kNoTransition),
       1, std::nullopt},
      // Words after the sixth on a line are skipped, rules included.
      {"RulesAfterTheSixthWordOfALineAreSkipped",
       twoTapes("q0 #,# -> # RR q1 q1 a,^ -> \\0 RR q1\n"), "",
       "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
       "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^" +
           std::string(kEnd) + kPrompt,
       0, "#^^^^\n"},
  };
}

// Keys: one starts the run, one follows each step until a space switches
// to continuous running, and the prompt waits for a space. The copy task
// takes four steps; keysRead counts the bytes the program consumed. The
// tests of continuous running itself pause between its steps, where no key
// may be read.
std::vector<Case> keyCases() {
  const std::string transcript = copyTranscript();
  auto keys = [&](const char* name, const std::string& keys, long read,
                  const std::vector<File>& files = copyTaskFiles()) {
    return Case{name, files, keys, transcript, 0, kCopyOutput, "out.txt", read};
  };
  return {
      // Start, step 1, the space after step 2; then no key until the prompt.
      keys("SpaceSwitchesToContinuousRunning", "ab  q", 4,
           pausingCopyTaskFiles()),
      // A space as the starting key does not leave step mode.
      keys("SpaceAsTheStartingKeyKeepsStepMode", " a  q", 4,
           pausingCopyTaskFiles()),
      keys("EveryStepTakesOneKey", "abcde q", 6),
      keys("PromptIgnoresKeysOtherThanSpace", "  xx\r\x1b q", 7),
      keys("NulKeysAreKeys", std::string("\0\0\0\0\0 q", 7), 6),
      // At the end of the keys every read yields a space.
      keys("KeysRunOut", "ab", 2),
  };
}

// N + 2 steps: the input tape of N cells 'a' is copied as 'x' onto the
// work tape, then a 'y' follows. Both tapes grow by four blanks whenever a
// head reaches the last cell: to N + 5 = 1005 cells.
TEST(Run, LongRunGrowsTheTapesByFourCells) {
  const int n = 1000;
  Sandbox sandbox;
  sandbox.write(taskFiles(kTwoTapes, "#" + std::string(n, 'a'),
                          "q0 #,# -> # RR q1\n"
                          "q1 a,^ -> x RR q1\n"
                          "q1 ^,^ -> y CC end\n"));
  RunResult result = sandbox.run();
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(result.exitStatus, 0) << result;
  EXPECT_EQ(sandbox.read("out.txt"), "#" + std::string(n, 'x') + "y^^^\n");
  const std::string listing =
      "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
      "group Sost Name : q1\nq1 [a,^] |-> [x] RR q1\n"
      "q1 [^,^] |-> [y] CC end\n\n";
  const std::string lastView = "q1[^,^] |-> [y] CC end\n#" +
                               std::string(n, 'a') + "^^^^\n#" +
                               std::string(n, 'x') + "^^^^" + kEnd + kPrompt;
  EXPECT_EQ(result.out.substr(0, listing.size()), listing);
  ASSERT_GE(result.out.size(), lastView.size());
  EXPECT_EQ(result.out.substr(result.out.size() - lastView.size()), lastView);
  size_t steps = 0;
  for (size_t at = 0;
       (at = result.out.find("\nq1[a,^]", at)) != std::string::npos; ++at) {
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<size_t>(n));
}

INSTANTIATE_TEST_SUITE_P(RunFailure, CaseTest,
                         testing::ValuesIn(runFailureCases()), caseName);
INSTANTIATE_TEST_SUITE_P(ParseFailure, CaseTest,
                         testing::ValuesIn(parseFailureCases()), caseName);
INSTANTIATE_TEST_SUITE_P(OutputFile, CaseTest, testing::ValuesIn(outputCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(RulesFile, CaseTest,
                         testing::ValuesIn(rulesFileCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Keys, CaseTest, testing::ValuesIn(keyCases()),
                         caseName);

TEST(Run, FailureLinePromptIgnoresKeysOtherThanSpace) {
  Case c{"", {}, "xx\r\x1b q", failure(kNoOptionFile), 1, std::nullopt};
  c.keysRead = 5;
  expectCase(c);
}

TEST(Run, KeysFromDevNull) {
  Sandbox sandbox;
  sandbox.write(copyTaskFiles());
  RunOptions options;
  options.input = Input::kDevNull;
  RunResult result = sandbox.run(options);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(result.exitStatus, 0) << result;
  EXPECT_EQ(result.out, copyTranscript());
  EXPECT_EQ(sandbox.read("out.txt"), kCopyOutput);
}

// Keys given up front through a pipe that stays open: the run needs exactly
// three (start, after step 1, the prompt) and must not wait for a fourth,
// also not in the pauses of continuous running.
TEST(Run, KeysFromAPipeKeptOpen) {
  Sandbox sandbox;
  sandbox.write(pausingCopyTaskFiles());
  RunOptions options;
  options.input = Input::kOpenPipe;
  options.keys = "x  ";
  RunResult result = sandbox.run(options);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(result.exitStatus, 0) << result;
  EXPECT_EQ(result.out, copyTranscript());
  EXPECT_EQ(sandbox.read("out.txt"), kCopyOutput);
}

// A negative delay means no pause (read as unsigned it would be weeks).
TEST(Run, NegativeDelayDoesNotPause) {
  for (const char* delay : {"-1", "-86400000", "-2147483648"}) {
    SCOPED_TRACE(delay);
    Case c{"",
           taskFiles(
               taskLine("rules.txt", "1", "tapes.txt", "1", "out.txt", delay),
               kCopyTapes, kCopyRules),
           "",
           copyTranscript(),
           0,
           kCopyOutput};
    expectCase(c);
  }
}

}  // namespace
}  // namespace e2e
