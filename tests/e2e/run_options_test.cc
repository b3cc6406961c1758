// The run options through the real binary: --max-steps, --delay, --stats
// and --explain, alone, together and with a task directory; their usage
// mistakes; and --explain's line for every failure message.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "task.h"

namespace e2e {
namespace {

// One end-to-end case: the files written to a fresh sandbox, the arguments, the exact standard
// output and exit status, and the output file's content or its absence. Each case list below
// builds a vector of these; name becomes the gtest parameter name, so it must be unique within its
// suite and hold only letters, digits and underscores.
struct OptionCase {
  std::string name;
  // An empty list leaves the sandbox holding only the "empty" directory the test makes.
  std::vector<File> files;
  // Passed in this order, so cases can place a task directory operand before, between or after
  // options.
  std::vector<std::string> args;
  std::string out;  // standard output, exactly
  int status;
  // The output file afterwards; nullopt: it must not exist.
  std::optional<std::string> output;
  // Relative to the sandbox. Task directory cases set "t/out/out.txt". Cases whose write fails set
  // "nodir" or the refused name, so that nullopt checks nothing by that name was created.
  std::string outputName = "out.txt";
};

// Makes gtest print only the case name when a parameter appears in a message, instead of the
// struct's raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.name;
}

// Gives test names such as StepLimit/RunOptionTest.Runs/LoopStoppedByTheStepLimit.
std::string caseName(const testing::TestParamInfo<OptionCase>& info) {
  return info.param.name;
}

// Holds no state: each parameter runs in its own Sandbox.
class RunOptionTest : public testing::TestWithParam<OptionCase> {};

// Runs the binary once with the case's arguments. It then checks the status, the exact standard
// output, an empty standard error and the output file.
TEST_P(RunOptionTest, Runs) {
  const OptionCase& c = GetParam();
  Sandbox sandbox;
  sandbox.write(c.files);
  // Every case gets this directory, so taskDirCases can name a task directory that exists but
  // holds no task.
  sandbox.makeDir("empty");
  RunOptions options;  // no keys: every key read is a space
  options.args = c.args;
  RunResult result = sandbox.run(options);
  // A hung run ends the test here instead of failing every check below on partial output.
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(c.status, result.exitStatus) << result;
  EXPECT_EQ(c.out, result.out);
  // No case here writes to standard error: failures and their explanations go to standard output,
  // as failure() and explained() show.
  EXPECT_EQ("", result.err);
  // With an expected content the file must exist and match byte for byte. With nullopt it must not
  // exist, which shows a failed run created no file under that name.
  if (c.output) {
    ASSERT_TRUE(sandbox.exists(c.outputName)) << c.outputName;
    EXPECT_EQ(*c.output, sandbox.read(c.outputName)) << c.outputName;
  } else {
    EXPECT_FALSE(sandbox.exists(c.outputName)) << c.outputName;
  }
}

// A failure line with --explain's line after it, then the prompt.
std::string explained(const std::string& message, const std::string& line) {
  // explained("M", "L") is "\a\n\nM\nL\n" followed by kPrompt: a bell, a blank line, the message,
  // the explanation, then the prompt.
  return "\a\n\n" + message + "\n" + line + "\n" + kPrompt;
}

// The text up to the mark.
std::string before(const std::string& text, const std::string& mark) {
  // With no mark, find gives npos and the whole text is kept. before("x\nq1[^,^]y", "\nq1[^,^]")
  // is "x"; OneStepShortOfTheHalt uses it to keep the copy task's first three step views.
  return text.substr(0, text.find(mark));
}

// A task of one input tape and one work tape, no pause.
const char kTwoTapes[] = "rules.txt 1 tapes.txt 1 out.txt 0\n";

// tapes is the tapes file's content and rules the rules file's, under the two-tape task line
// above.
std::vector<File> twoTapes(const std::string& tapes, const std::string& rules) {
  return taskFiles(kTwoTapes, tapes, rules);
}

// A machine that never halts: its work head walks right for ever.
const char kWalkRules[] = "q0 #,# -> # RR walk\nwalk , -> ^ CR walk\n";
// The listing printed before the run has one group per state, each rule with bracketed read sets
// and "|->". The step views that follow each show the rule applied and then one line per tape.
// kWalkSteps ends without a newline, because every text appended after it begins with its own.
const char kWalkListing[] =
    "group Sost Name : q0\nq0 [#,#] |-> [#] RR walk\n\n"
    "group Sost Name : walk\nwalk [,] |-> [^] CR walk\n\n";
// Its first three step views.
const char kWalkSteps[] =
    "q0[#,#] |-> [#] RR walk\n#ab\n#^^^^\n"
    "walk[,] |-> [^] CR walk\n#ab\n#^^^^\n"
    "walk[,] |-> [^] CR walk\n#ab\n#^^^^";

// With no step limit this run would not end by itself. Every case using it therefore passes
// --max-steps, or expects a usage error before any run.
std::vector<File> walkTask() {
  return twoTapes("#ab", kWalkRules);
}

// The copy task's summary after its halt: both heads on cell 3.
const char kCopySummary[] =
    "steps taken: 4\n"
    "final state: end\n"
    "tape 0: #ab^^^^\n"
    "           | head on cell 3\n"
    "tape 1: #ab#^\n"
    "           | head on cell 3\n";

// The copy run, a blank line, the --stats summary, then the prompt.
std::string copyHaltsWithSummary() {
  return copyRun() + "\n\n" + kCopySummary + kPrompt;
}

// The walking machine after three steps: the work head on cell 3.
const char kWalkSummary[] =
    "steps taken: 3\n"
    "final state: walk\n"
    "tape 0: #ab\n"
    "         | head on cell 1\n"
    "tape 1: #^^^^\n"
    "           | head on cell 3\n";

// The 3 and 'walk' here match --max-steps 3 and the state after the third step, as in
// kWalkSummary.
const char kWalkLimit[] =
    "The machine has not halted after 3 steps, the limit of --max-steps; it "
    "is in state 'walk'.";

// The copy task's files in a directory of the sandbox, its names in a
// subdirectory of that.
std::vector<File> relativeTaskIn(const std::string& dir,
                                 const std::string& rules) {
  // The task's paths use backslashes and are relative to the task directory, so they resolve only
  // once the program enters dir. The empty out/keep file makes the out directory exist for the
  // output file.
  return {{dir + "/work/option.txt", "in\\task.txt"},
          {dir + "/in/task.txt",
           "in\\rules.txt 1 in\\tapes.txt 1 .\\out\\out.txt 0"},
          {dir + "/in/tapes.txt", "#ab"},
          {dir + "/in/rules.txt", rules},
          {dir + "/out/keep", ""}};
}

// A task whose delay of an hour would outlast any test: only --delay makes
// the continuous run quick.
std::vector<File> slowCopyTask() {
  // The sixth item, 0 in the other tasks, is the delay in milliseconds.
  return taskFiles("rules.txt 1 tapes.txt 1 out.txt 3600000\n", kCopyTapes,
                   kCopyRules);
}

// Covers both spellings of --max-steps. The old out.txt shows that a run stopped by the limit
// leaves an existing output file unchanged.
std::vector<OptionCase> stepLimitCases() {
  std::vector<File> walkWithOldOutput = walkTask();
  walkWithOldOutput.push_back({"out.txt", "older\n"});
  // The walk cases expect three step views and no fourth. The copy cases bracket its 4 steps: a
  // limit of 4 lets it halt, while 3 stops it after three views with no output file.
  return {
      // The limit strikes before step 4 is chosen or shown.
      {"LoopStoppedByTheStepLimit",
       walkTask(),
       {"--max-steps", "3"},
       std::string(kWalkListing) + kWalkSteps + failure("sliwkom mnogo wagov"),
       1,
       std::nullopt},
      {"StepLimitLeavesAnOlderOutputFileAlone",
       walkWithOldOutput,
       {"--max-steps=3"},
       std::string(kWalkListing) + kWalkSteps + failure("sliwkom mnogo wagov"),
       1,
       std::string("older\n")},
      // The copy task halts in its fourth step: within a limit of 4.
      {"HaltInTheLastStepAllowed",
       copyTaskFiles(),
       {"--max-steps", "4"},
       copyTranscript(),
       0,
       std::string(kCopyOutput)},
      {"OneStepShortOfTheHalt",
       copyTaskFiles(),
       {"--max-steps", "3"},
       std::string(kCopyListing) + before(kCopySteps, "\nq1[^,^]") +
           failure("sliwkom mnogo wagov"),
       1,
       std::nullopt},
  };
}

// If either spelling failed to replace the task's hour-long delay, the run would time out and fail
// the ASSERT on timedOut.
std::vector<OptionCase> delayCases() {
  return {
      // No keys: the run is continuous from its second step on.
      {"DelayReplacesTheTaskFilesDelay",
       slowCopyTask(),
       {"--delay", "0"},
       copyTranscript(),
       0,
       std::string(kCopyOutput)},
      {"DelayWithAnEqualsSign",
       slowCopyTask(),
       {"--delay=0"},
       copyTranscript(),
       0,
       std::string(kCopyOutput)},
  };
}

// The copy task on "#abc": no rule of q1 reads 'c', in step 4.
const char kCopyAbcSteps[] =
    "q0[#,#] |-> [#] RR q1\n#abc\n#^^^^\n"
    "q1[a,^] |-> [\\0] RR q1\n#abc\n#^^^^\n"
    "q1[b,^] |-> [\\0] RR q1\n#abc\n#a^^^";
// Steps taken is 3 although the failure is in step 4: the failing step is not counted.
const char kCopyAbcSummary[] =
    "steps taken: 3\n"
    "final state: q1\n"
    "tape 0: #abc^^^^\n"
    "           | head on cell 3\n"
    "tape 1: #ab^^\n"
    "           | head on cell 3\n";
// Names the failing step and state, and the symbol under each head that no rule of q1 accepts.
const char kCopyAbcWhy[] =
    "Step 4, in state 'q1': no rule accepts the symbols under the heads: 'c' "
    "on tape 0, '^' on tape 1.";

// Tape 1 cannot move left in step 2; the step's write is done and tape 0
// has moved.
const char kLeftEndRules[] = "q0 #,# -> # RC q1\nq1 a,# -> x CL q1\n";
// The listing and both step views up to the failing step 2, whose rule moves tape 1 left (L).
const char kLeftEndRun[] =
    "group Sost Name : q0\nq0 [#,#] |-> [#] RC q1\n\n"
    "group Sost Name : q1\nq1 [a,#] |-> [x] CL q1\n\n"
    "q0[#,#] |-> [#] RC q1\n#ab\n#^^^^\n"
    "q1[a,#] |-> [x] CL q1\n#ab\n#^^^^";
// Gives the rule as the listing shows it, together with its file and line in the source.
const char kLeftEndWhy[] =
    "Step 2, in state 'q1', rule 'q1 [a,#] |-> [x] CL q1' (the rules file "
    "'rules.txt', line 2): tape 1 cannot move left from cell 0.";

std::vector<OptionCase> summaryCases() {
  std::vector<File> noRules =
      twoTapes("#ab", "\\ the rules are still to be written\n");
  // The summary follows the halt or failure line after a blank line and comes before the prompt.
  // SummaryAfterAMoveOffTheLeftEnd counts 1 step, yet tape 1 already shows step 2's 'x' with its
  // head on cell 0. With no task, or no rules, nothing runs and no summary appears; the rules-free
  // run still ends with status 0.
  return {
      {"SummaryAfterTheHalt",
       copyTaskFiles(),
       {"--stats"},
       copyHaltsWithSummary(),
       0,
       std::string(kCopyOutput)},
      {"SummaryAfterAStateError",
       twoTapes("#abc", kCopyRules),
       {"--stats"},
       std::string(kCopyListing) + kCopyAbcSteps + "\a\n\n" + kNoTransition +
           "\n\n" + kCopyAbcSummary + kPrompt,
       1,
       std::nullopt},
      {"SummaryAfterTheStepLimit",
       walkTask(),
       {"--stats", "--max-steps", "3"},
       std::string(kWalkListing) + kWalkSteps +
           "\a\n\nsliwkom mnogo wagov\n\n" + kWalkSummary + kPrompt,
       1,
       std::nullopt},
      // The failing step's write is done, the heads before tape 1 moved.
      {"SummaryAfterAMoveOffTheLeftEnd",
       twoTapes("#ab", kLeftEndRules),
       {"--stats", "--explain"},
       std::string(kLeftEndRun) + "\a\n\n" + kLeftEnd + "\n" + kLeftEndWhy +
           "\n\n"
           "steps taken: 1\n"
           "final state: q1\n"
           "tape 0: #ab\n"
           "         | head on cell 1\n"
           "tape 1: x^^^^\n"
           "        | head on cell 0\n" +
           kPrompt,
       1,
       std::nullopt},
      {"SummaryAfterTheOutputCannotBeWritten",
       taskFiles("rules.txt 1 tapes.txt 1 nodir\\out.txt 0", kCopyTapes,
                 kCopyRules),
       {"--stats"},
       copyRun() + "\a\n\n" + kCannotWrite + "\n\n" + kCopySummary + kPrompt,
       1,
       std::nullopt,
       "nodir"},
      // The machine halts in a state without rules, named by a typo: the
      // summary names it.
      {"SummaryNamesTheStateOfTheHalt",
       twoTapes("#ab",
                "q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q1\n"
                "q1 b,^ -> \\0 RR ql\nq1 ^,^ -> # CC end\n"),
       {"--stats"},
       "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
       "group Sost Name : q1\nq1 [a,^] |-> [\\0] RR q1\n"
       "q1 [b,^] |-> [\\0] RR ql\nq1 [^,^] |-> [#] CC end\n\n"
       "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^\n"
       "q1[a,^] |-> [\\0] RR q1\n#ab\n#^^^^\n"
       "q1[b,^] |-> [\\0] RR ql\n#ab^^^^\n#a^^^" +
           std::string(kEnd) +
           "\n\n"
           "steps taken: 3\n"
           "final state: ql\n"
           "tape 0: #ab^^^^\n"
           "           | head on cell 3\n"
           "tape 1: #ab^^\n"
           "           | head on cell 3\n" +
           kPrompt,
       0,
       std::string("#ab^^\n")},
      // No run, no summary.
      {"NoSummaryWithoutATask",
       {},
       {"--stats"},
       failure(kNoOptionFile),
       1,
       std::nullopt},
      {"NoSummaryWithoutRules", noRules, {"--stats"}, kPrompt, 0, std::nullopt},
      {"EveryOptionTogether",
       walkTask(),
       {"--explain", "--stats", "--delay", "0", "--max-steps", "3"},
       std::string(kWalkListing) + kWalkSteps + "\a\n\nsliwkom mnogo wagov\n" +
           kWalkLimit + "\n\n" + kWalkSummary + kPrompt,
       1,
       std::nullopt},
  };
}

// The task directory operand is placed last, first or among the options. why quotes the rules file
// as 'in\rules.txt', the name written in the task file, not a resolved path. The expected outputs
// equal those of runs without a directory, so entering one changes only where files are found.
std::vector<OptionCase> taskDirCases() {
  const char* why =
      "The rules file 'in\\rules.txt', line 1, rule 'q0 #,# -> \\5 RR end': "
      "the writes '\\5' (word 4) copy from a tape that does not exist: \\N "
      "must name one of the tapes 0 to 1.";
  // In the last case copyTaskFiles puts a full task at the top of the sandbox, yet "empty" is
  // chosen, so the run must not fall back to it.
  return {
      {"RelativeTaskStoppedByTheStepLimit",
       relativeTaskIn("t", kWalkRules),
       {"--max-steps", "3", "--stats", "--explain", "t"},
       std::string(kWalkListing) + kWalkSteps + "\a\n\nsliwkom mnogo wagov\n" +
           kWalkLimit + "\n\n" + kWalkSummary + kPrompt,
       1,
       std::nullopt,
       "t/out/out.txt"},
      {"RelativeTaskHaltsWithItsSummary",
       relativeTaskIn("t", kCopyRules),
       {"t", "--stats", "--delay", "0"},
       copyHaltsWithSummary(),
       0,
       std::string(kCopyOutput),
       "t/out/out.txt"},
      {"RelativeTaskFailingRuleExplained",
       relativeTaskIn("t", "q0 #,# -> \\5 RR end\n"),
       {"--explain", "t"},
       explained(kCopyTape, why),
       1,
       std::nullopt,
       "t/out/out.txt"},
      {"TaskDirectoryWithoutATaskExplained",
       copyTaskFiles(),
       {"--explain", "empty"},
       explained(kNoOptionFile,
                 "The option file .\\work\\option.txt cannot be opened in the "
                 "task directory 'empty'."),
       1,
       std::nullopt},
  };
}

// Ends both refused-name explanations; "in/tapes.txt" and "out|put.txt" are refused for the '/'
// and the '|'.
const char kRefusedHint[] =
    ": a name may not hold any of / * ? \" < > | (directories are separated "
    "with \\).";

// --explain for each failure message of the program, and for the ways one
// message comes about that it tells apart.
std::vector<OptionCase> explainLoadingCases() {
  // The leading space lets it follow "...of the task file," directly.
  const std::string opened =
      " cannot be opened (missing, not readable, or a "
      "directory).";
  // One message can come about in several ways that the explanation tells apart. kCannotOpen
  // covers a missing tapes file, a refused name, an empty task file and a missing rules file. For
  // the refused name, kRefused comes before the failure block. ExplainTapeCount shows a negative
  // count is refused, and that the tape total is capped at 16383.
  return {
      {"ExplainOptionFile",
       {},
       {"--explain"},
       explained(kNoOptionFile,
                 "The option file .\\work\\option.txt cannot be opened in the "
                 "current directory (the task directory)."),
       1,
       std::nullopt},
      {"ExplainTaskFile",
       {{"work/option.txt", "taks.txt\n"}, {"task.txt", kCopyTask}},
       {"--explain"},
       explained(kNoTaskFile,
                 "The task file 'taks.txt', the first word of "
                 ".\\work\\option.txt," +
                     opened),
       1,
       std::nullopt},
      {"ExplainEmptyOptionFile",
       {{"work/option.txt", "\n"}},
       {"--explain"},
       explained(kNoTaskFile,
                 "The option file .\\work\\option.txt names no task file: its "
                 "first word is missing."),
       1,
       std::nullopt},
      {"ExplainTapesFileOpen",
       taskFiles("rules.txt 1 tape.txt 1 out.txt 0", kCopyTapes, kCopyRules),
       {"--explain"},
       explained(
           kCannotOpen,
           "The tapes file 'tape.txt', item 3 of the task file," + opened),
       1,
       std::nullopt},
      {"ExplainRefusedTapesFileName",
       taskFiles("rules.txt 1 in/tapes.txt 1 out.txt 0", kCopyTapes,
                 kCopyRules),
       {"--explain"},
       kRefused + explained(kCannotOpen,
                            "The tapes file 'in/tapes.txt', item 3 of the task "
                            "file, cannot be opened" +
                                std::string(kRefusedHint)),
       1,
       std::nullopt},
      {"ExplainEmptyTaskFile",
       taskFiles("", kCopyTapes, kCopyRules),
       {"--explain"},
       explained(kCannotOpen,
                 "The task file names no tapes file: its item 3 is missing."),
       1,
       std::nullopt},
      {"ExplainRulesFileOpen",
       taskFiles("rule.txt 1 tapes.txt 1 out.txt 0", kCopyTapes, kCopyRules),
       {"--explain"},
       explained(
           kCannotOpen,
           "The rules file 'rule.txt', item 1 of the task file," + opened),
       1,
       std::nullopt},
      {"ExplainTapeStart",
       twoTapes("ab", kCopyRules),
       {"--explain"},
       explained(kTapeStart,
                 "Input tape 0, word 1 of the tapes file 'tapes.txt', is 'ab': "
                 "it must begin with '#'."),
       1,
       std::nullopt},
      {"ExplainTapesFileShort",
       taskFiles("rules.txt 2 tapes.txt 1 out.txt 0", "#ab\n", kCopyRules),
       {"--explain"},
       explained(kTapeStart,
                 "The tapes file 'tapes.txt' holds 1 word, but the task file "
                 "gives 2 input tapes (item 2): one word per input tape."),
       1,
       std::nullopt},
      {"ExplainTapeCount",
       taskFiles("rules.txt -1 tapes.txt 1 out.txt 0", kCopyTapes, kCopyRules),
       {"--explain"},
       explained(kTapeCount,
                 "The task file gives -1 input tapes (item 2) and 1 work tape "
                 "(item 4): neither may be negative, and there may be at most "
                 "16383 tapes in all."),
       1,
       std::nullopt},
  };
}

// A rule with five words: the next state is missing, so the moves word is
// the state and the next line's first word becomes the next state.
const char kFiveWords[] =
    "start #,# -> # RR copy\n"
    "copy a,^ -> \\0 RR copy\n"
    "copy b,^ -> RR copy\n"
    "copy ^,^ -> # CC end\n";

std::vector<OptionCase> explainRulesCases() {
  // One input tape, two work tapes.
  const char* threeTapes = "rules.txt 1 tapes.txt 2 out.txt 0";
  // The last case shows that when every rule fits another tape count, the explanation adds the
  // task file's work tape item as the likely cause.
  return {
      {"ExplainCommasInTheReadSets",
       twoTapes("#ab", "q0 #,# -> # RR q1\nq1 ab,^ -> \\0 RR q1\n"),
       {"--explain"},
       explained(kCommas,
                 "The rules file 'rules.txt', line 2, rule 'q1 ab,^ -> \\0 RR "
                 "q1': the read sets 'ab,^' (word 2) must be one element per "
                 "tape (2 tapes), separated by commas; several symbols go in "
                 "braces, as {ab}."),
       1,
       std::nullopt},
      // A word longer than 100 bytes is cut there, in the rule and alone.
      {"ExplainCutsALongWord",
       twoTapes("#ab", "q0 #,# -> # RR q1\nq1 " + std::string(120, 'a') +
                           ",^ -> \\0 RR q1\n"),
       {"--explain"},
       explained(kCommas, "The rules file 'rules.txt', line 2, rule 'q1 " +
                              std::string(100, 'a') +
                              "... -> \\0 RR q1': the read sets '" +
                              std::string(100, 'a') +
                              "...' (word 2) must be one element per tape (2 "
                              "tapes), separated by commas; several symbols "
                              "go in braces, as {ab}."),
       1,
       std::nullopt},
      // A word of exactly 100 bytes is quoted whole: the cut starts above.
      {"ExplainQuotesAWordOf100BytesWhole",
       twoTapes("#ab", "q0 #,# -> # RR q1\nq1 " + std::string(100, 'a') +
                           " -> \\0 RR q1\n"),
       {"--explain"},
       explained(kCommas, "The rules file 'rules.txt', line 2, rule 'q1 " +
                              std::string(100, 'a') +
                              " -> \\0 RR q1': the read sets '" +
                              std::string(100, 'a') +
                              "' (word 2) must be one element per tape (2 "
                              "tapes), separated by commas; several symbols "
                              "go in braces, as {ab}."),
       1,
       std::nullopt},
      {"ExplainCommasInTheWrites",
       taskFiles(threeTapes, "#ab", "q0 #,#,# -> xy RRR end\n"),
       {"--explain"},
       explained(kCommas,
                 "The rules file 'rules.txt', line 1, rule 'q0 #,#,# -> xy RRR "
                 "end': the writes 'xy' (word 4) must be one element per work "
                 "tape (2 work tapes), separated by commas."),
       1,
       std::nullopt},
      {"ExplainRuleCutShortByTheEndOfTheFile",
       twoTapes("#ab", "q0 #,# -> # RR q1\n\nq1"),
       {"--explain"},
       explained(kCommas,
                 "The rules file 'rules.txt', line 3, rule 'q1': the rule has "
                 "only 1 word: the file ends before its read sets (word 2)."),
       1,
       std::nullopt},
      {"ExplainCopyTape",
       twoTapes("#ab",
                "\\ copies from a tape that is not there\n"
                "q0 #,# -> \\5 RR end\n"),
       {"--explain"},
       explained(kCopyTape,
                 "The rules file 'rules.txt', line 2, rule 'q0 #,# -> \\5 RR "
                 "end': the writes '\\5' (word 4) copy from a tape that does "
                 "not exist: \\N must name one of the tapes 0 to 1."),
       1,
       std::nullopt},
      {"ExplainMoveCountOfARuleWithFiveWords",
       twoTapes("#ab", kFiveWords),
       {"--explain"},
       explained(kMoveCount,
                 "The rules file 'rules.txt', lines 3 to 4, rule 'copy b,^ -> "
                 "RR copy copy': the moves 'copy' (word 5) are 4 letters: "
                 "there must be one move letter per tape (2 tapes)."),
       1,
       std::nullopt},
      // Every rule fits other counts than the task file's: it is named.
      {"ExplainNamesTheTaskFileAsTheLikelyCause",
       taskFiles(threeTapes, "#ab", kCopyRules),
       {"--explain"},
       explained(kCommas,
                 "The rules file 'rules.txt', line 2, rule 'q0 #,# -> # RR "
                 "q1': the read sets '#,#' (word 2) must be one element per "
                 "tape (3 tapes), separated by commas; several symbols go in "
                 "braces, as {ab}. The rules are written for 2 tapes in all "
                 "(1 input + 1 work): the task file's count, 2 work tapes "
                 "(item 4), is the likely cause."),
       1,
       std::nullopt},
  };
}

std::vector<OptionCase> explainRunCases() {
  // The output path goes through a directory that does not exist.
  std::vector<File> nowhere = taskFiles(
      "rules.txt 1 tapes.txt 1 nodir\\out.txt 0", kCopyTapes, kCopyRules);
  // The '|' makes the output name refused.
  std::vector<File> refused = taskFiles("rules.txt 1 tapes.txt 1 out|put.txt 0",
                                        kCopyTapes, kCopyRules);
  // The task line stops after item 4, so it names no output file.
  std::vector<File> unnamed =
      taskFiles("rules.txt 1 tapes.txt 1", kCopyTapes, kCopyRules);
  // The transcript of the whole copy run. Output-file failures come after all of it, since the
  // file is written once the run has ended.
  const std::string ran = copyRun();
  // ExplainBadMove shows that the lowercase 'l' is listed and step 1 runs. The move letter is
  // refused only when step 2 applies the rule.
  return {
      {"ExplainLeftEnd",
       twoTapes("#ab", kLeftEndRules),
       {"--explain"},
       kLeftEndRun + explained(kLeftEnd, kLeftEndWhy),
       1,
       std::nullopt},
      {"ExplainBadMove",
       twoTapes("#ab", "q0 #,# -> # RR q1\nq1 a,^ -> x Rl q1\n"),
       {"--explain"},
       "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
       "group Sost Name : q1\nq1 [a,^] |-> [x] Rl q1\n\n"
       "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^\n"
       "q1[a,^] |-> [x] Rl q1\n#ab\n#^^^^" +
           explained(
               kBadMove,
               "Step 2, in state 'q1', rule 'q1 [a,^] |-> [x] Rl q1' (the "
               "rules file 'rules.txt', line 2): the move letter 'l' for "
               "tape 1 is not L, R or C."),
       1,
       std::nullopt},
      {"ExplainStateError",
       twoTapes("#abc", kCopyRules),
       {"--explain"},
       std::string(kCopyListing) + kCopyAbcSteps +
           explained(kNoTransition, kCopyAbcWhy),
       1,
       std::nullopt},
      {"ExplainStepLimit",
       walkTask(),
       {"--explain", "--max-steps", "3"},
       std::string(kWalkListing) + kWalkSteps +
           explained("sliwkom mnogo wagov", kWalkLimit),
       1,
       std::nullopt},
      {"ExplainCannotWrite",
       nowhere,
       {"--explain"},
       ran + explained(kCannotWrite,
                       "The output file 'nodir\\out.txt', item 5 of the task "
                       "file, cannot be written."),
       1,
       std::nullopt,
       "nodir"},
      {"ExplainRefusedOutputName",
       refused,
       {"--explain"},
       ran + explained(kCannotWrite,
                       "The output file 'out|put.txt', item 5 of the task "
                       "file, cannot be written" +
                           std::string(kRefusedHint)),
       1,
       std::nullopt,
       "out|put.txt"},
      {"ExplainNoOutputName",
       unnamed,
       {"--explain"},
       ran + explained(kCannotWrite,
                       "The task file names no output file: its item 5 is "
                       "missing."),
       1,
       std::nullopt},
      // A run that ends normally has nothing to explain.
      {"ExplainAfterTheHalt",
       copyTaskFiles(),
       {"--explain"},
       copyTranscript(),
       0,
       std::string(kCopyOutput)},
  };
}

// The suite prefix is joined with each case's name, so names need to be unique only within one
// list.
INSTANTIATE_TEST_SUITE_P(StepLimit, RunOptionTest,
                         testing::ValuesIn(stepLimitCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Delay, RunOptionTest, testing::ValuesIn(delayCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Summary, RunOptionTest,
                         testing::ValuesIn(summaryCases()), caseName);
INSTANTIATE_TEST_SUITE_P(TaskDir, RunOptionTest,
                         testing::ValuesIn(taskDirCases()), caseName);
INSTANTIATE_TEST_SUITE_P(ExplainLoading, RunOptionTest,
                         testing::ValuesIn(explainLoadingCases()), caseName);
INSTANTIATE_TEST_SUITE_P(ExplainRules, RunOptionTest,
                         testing::ValuesIn(explainRulesCases()), caseName);
INSTANTIATE_TEST_SUITE_P(ExplainRun, RunOptionTest,
                         testing::ValuesIn(explainRunCases()), caseName);

// The Windows build writes its usage lines in text mode: CR LF.
std::string lines(const std::string& text) {
  // With MULTITAPE_RUNNER unset or empty the text is compared as it is, and any stray CR fails the
  // check. When it is set, every CR LF becomes LF, so one expected string serves both builds.
  const char* runner = getenv("MULTITAPE_RUNNER");
  if (runner == nullptr || *runner == '\0') return text;
  return std::regex_replace(text, std::regex("\r\n"), "\n");
}

// A command line the program must refuse, and the error line it must print.
struct Mistake {
  std::string name;
  std::vector<std::string> args;
  std::string line;  // the mistake, after "multitape: "
};

void PrintTo(const Mistake& m, std::ostream* os) {
  *os << m.name;
}

// Holds no state: each mistake runs in its own Sandbox.
class RunOptionMistakeTest : public testing::TestWithParam<Mistake> {};

// The walking task is there and keys are waiting: a run would print, read
// them and never end by itself.
TEST_P(RunOptionMistakeTest, OneLineOnStandardErrorAndNothingElse) {
  // If the program went on despite the mistake, it would print to standard output, consume the
  // keys or never end. Every one of those fails a check below.
  Sandbox sandbox;
  sandbox.write(walkTask());
  // Taken before the run; comparing it afterwards shows no file was created or removed.
  std::vector<std::string> before = sandbox.list();
  RunOptions options;
  options.keys = "  ";
  options.args = GetParam().args;
  RunResult result = sandbox.run(options);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  // Usage mistakes end with status 2, apart from the 1 of the run failures above.
  EXPECT_EQ(2, result.exitStatus) << result;
  // Exactly two lines: the mistake, then the pointer to --help.
  EXPECT_EQ("multitape: " + GetParam().line +
                "\nTry 'multitape --help' for more information.\n",
            lines(result.err));
  EXPECT_EQ("", result.out);
  // No key was read, so the program stopped before touching its input.
  EXPECT_EQ(0, result.keysRead);
  EXPECT_EQ(before, sandbox.list());
}

// The largest signed 64-bit value; StepLimitTooLarge passes one more than it.
const char kSteps[] = ": expected a whole number from 1 to 9223372036854775807";
// The largest signed 32-bit value; DelayTooLarge passes one more than it.
const char kMs[] =
    ": expected milliseconds, a whole number from 0 to 2147483647";
// These follow "--a and --b". The message names --check or --batch first whatever the order of the
// arguments, as CheckWithADelay and BatchWithADelay show.
const char kNoRun[] =
    " cannot be used together (--check does not run the machine)";
const char kNoSteps[] = " cannot be used together (a batch run shows no steps)";

// Covers values that are missing, outside their range on either side, or not a number, and values
// given to flags. Also covered are an abbreviated option, which is refused rather than completed,
// conflicting options, two task directories, and a task directory that does not exist, which is
// also a usage error with status 2.
INSTANTIATE_TEST_SUITE_P(
    RunOptions, RunOptionMistakeTest,
    testing::Values(
        Mistake{"StepLimitWithoutAValue",
                {"--stats", "--max-steps"},
                "option '--max-steps' requires an argument"},
        Mistake{"DelayWithoutAValue",
                {"--delay"},
                "option '--delay' requires an argument"},
        Mistake{"StepLimitZero",
                {"--max-steps", "0"},
                "invalid value '0' for --max-steps" + std::string(kSteps)},
        Mistake{"StepLimitNegative",
                {"--max-steps=-3"},
                "invalid value '-3' for --max-steps" + std::string(kSteps)},
        Mistake{"StepLimitTooLarge",
                {"--max-steps", "9223372036854775808"},
                "invalid value '9223372036854775808' for --max-steps" +
                    std::string(kSteps)},
        Mistake{"DelayTooLarge",
                {"--delay", "2147483648"},
                "invalid value '2147483648' for --delay" + std::string(kMs)},
        Mistake{"DelayNotANumber",
                {"--delay", "fast"},
                "invalid value 'fast' for --delay" + std::string(kMs)},
        Mistake{"StatsWithAValue",
                {"--stats=1"},
                "option '--stats' doesn't allow an argument"},
        Mistake{"ExplainWithAValue",
                {"--explain=yes"},
                "option '--explain' doesn't allow an argument"},
        Mistake{"AbbreviatedOption",
                {"--max-step", "3"},
                "unrecognized option '--max-step'"},
        Mistake{"CheckWithAStepLimit",
                {"--check", "--max-steps", "3"},
                "--check and --max-steps" + std::string(kNoRun)},
        Mistake{"CheckWithADelay",
                {"--delay", "0", "--check"},
                "--check and --delay" + std::string(kNoRun)},
        Mistake{"CheckWithStats",
                {"--check", "--stats"},
                "--check and --stats" + std::string(kNoRun)},
        Mistake{"BatchWithStats",
                {"--batch", "cases.txt", "--stats"},
                "--batch and --stats" + std::string(kNoSteps)},
        Mistake{"BatchWithADelay",
                {"--delay=5", "--batch=cases.txt"},
                "--batch and --delay" + std::string(kNoSteps)},
        Mistake{"OptionsWithTwoTaskDirectories",
                {"--stats", "empty", "--explain", "empty"},
                "extra operand 'empty': only one task directory can be given"},
        Mistake{"OptionsWithAMissingTaskDirectory",
                {"--max-steps", "3", "--explain", "nosuch"},
                "cannot enter the task directory 'nosuch'"}),
    [](const testing::TestParamInfo<Mistake>& info) {
      // The case name becomes the test name, as caseName does for RunOptionTest.
      return info.param.name;
    });

}  // namespace
}  // namespace e2e
