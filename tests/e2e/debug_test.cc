// The debugger (--debug, --break) through the real binary in plain mode,
// keys from standard input: every view a key leads to is printed as lines
// (the step view's, then the status line), so sequences of keys are
// checked on the transcript. On the examples: the views of steps forward
// are the run's step views, and going back and forth gives the same views
// byte for byte. Then the ends (halt, failure, step limit) with their exit
// status and output file, going to a step, every form of --break and its
// mistakes, and the keys of several codes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "task.h"

namespace e2e {
namespace {

const char kSteppingKeys[] = "[n]ext [b]ack [c]ontinue [r]everse [q]uit [?]";
const char kEndKeys[] = "[b]ack [r]everse e[x]it [q]uit [?]";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The tapes of a task: its input and its work tapes, from its task file.
int tapeCount(const std::string& taskFile) {
  std::vector<std::string> items = wordsOf(taskFile);
  return std::stoi(items[1]) + std::stoi(items[3]);
}

// The views of a debugger's transcript, after the listing: each the lines
// of one view up to its status line, joined by line feeds.
std::vector<std::string> viewsOf(const std::string& out) {
  std::vector<std::string> views;
  size_t firstStatus = out.find("\nstep ");
  if (firstStatus == std::string::npos) return views;
  size_t begin = out.rfind("\n\n", firstStatus) + 2;
  std::string view;
  for (const std::string& line : linesOf(out.substr(begin))) {
    view += line;
    if (line.compare(0, 5, "step ") == 0) {
      views.push_back(view);
      view.clear();
    } else {
      view += "\n";
    }
  }
  return views;
}

// The step views of a run's plain transcript: the header and the tapes of
// each step, joined by line feeds.
std::vector<std::string> runStepViews(const std::string& transcript,
                                      int tapes) {
  std::vector<std::string> lines = linesOf(transcript);
  size_t at = 0;
  // The listing: groups, each ending with an empty line.
  while (at < lines.size() &&
         lines[at].compare(0, 18, "group Sost Name : ") == 0) {
    while (at < lines.size() && !lines[at].empty()) ++at;
    ++at;
  }
  std::vector<std::string> views;
  while (at + static_cast<size_t>(tapes) < lines.size() && !lines[at].empty()) {
    std::string view;
    for (int i = 0; i <= tapes; ++i) view += lines[at + i] + "\n";
    views.push_back(view);
    at += static_cast<size_t>(tapes) + 1;
  }
  return views;
}

// A view's step view alone: its first 1 + tapes lines.
std::string stepPart(const std::string& view, int tapes) {
  std::vector<std::string> lines = linesOf(view);
  std::string part;
  for (int i = 0; i <= tapes && i < static_cast<int>(lines.size()); ++i) {
    part += lines[i] + "\n";
  }
  return part;
}

// A view's status line: its last line.
std::string statusOf(const std::string& view) {
  return linesOf(view).back();
}

// Standard error as the program meant it: the Windows build writes it in
// text mode, each line feed as CR LF.
std::string errorText(const RunResult& result) {
  const char* runner = getenv("MULTITAPE_RUNNER");
  if (runner == nullptr || runner[0] == '\0') return result.err;
  return std::regex_replace(result.err, std::regex("\r\n"), "\n");
}

RunResult debug(Sandbox& sandbox, const std::string& keys,
                std::vector<std::string> args = {}) {
  RunOptions options;
  options.keys = keys;
  options.args = {"--debug", "--delay", "0"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  return sandbox.run(options);
}

const char* const kExamples[] = {"addition",       "copy",       "increment",
                                 "multiplication", "palindrome", "sort"};

class DebugExampleTest : public testing::TestWithParam<const char*> {};

// n, n, ... to the halt: each view's step view is the run's, and the
// status line names the step and the rule's line; at the halt the view
// shows the configuration the output file holds.
TEST_P(DebugExampleTest, StepsForwardShowTheRunsStepViews) {
  Sandbox sandbox;
  sandbox.copyTree(exampleDir(GetParam()));
  int tapes = tapeCount(sandbox.read("task.txt"));
  std::vector<std::string> steps =
      runStepViews(sandbox.read("expected/transcript.txt"), tapes);
  ASSERT_GT(steps.size(), 2u);
  RunResult result = debug(sandbox, "x" + std::string(steps.size(), 'n') + "x");
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(0, result.exitStatus) << result;
  std::vector<std::string> views = viewsOf(result.out);
  ASSERT_EQ(steps.size() + 1, views.size()) << result.out;
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i], stepPart(views[i], tapes)) << "step " << i;
    EXPECT_EQ(0u, statusOf(views[i]).find("step " + std::to_string(i) +
                                          "  rules.txt:"))
        << statusOf(views[i]);
  }
  std::string halted = views.back();
  EXPECT_EQ("step " + std::to_string(steps.size()) + "  halted after " +
                std::to_string(steps.size()) + " steps  " + kEndKeys,
            statusOf(halted));
  // The work tapes after the last step, as the output file has them.
  std::vector<std::string> lines = linesOf(halted);
  std::string workTapes;
  std::string expected = sandbox.read("expected/out.txt");
  int work = static_cast<int>(linesOf(expected).size());
  for (int i = tapes - work; i < tapes; ++i) workTapes += lines[1 + i] + "\n";
  EXPECT_EQ(expected, workTapes);
  EXPECT_EQ(expected, sandbox.read("out.txt"));
  EXPECT_EQ("", errorText(result));
}

// Forward n then back n gives the start's view byte for byte, and every
// view on the way back is the one on the way forward; back then forward
// gives the same view as before.
TEST_P(DebugExampleTest, BackAndForthGiveTheSameViews) {
  Sandbox sandbox;
  sandbox.copyTree(exampleDir(GetParam()));
  // Six steps, or as many as the run takes.
  int steps =
      static_cast<int>(runStepViews(sandbox.read("expected/transcript.txt"),
                                    tapeCount(sandbox.read("task.txt")))
                           .size());
  const int n = std::min(6, steps);
  ASSERT_GE(n, 4);
  std::string keys = "x" + std::string(n, 'n') + std::string(n, 'b') + "bn" +
                     std::string(3, 'n') + "bnbbnn";
  RunResult result = debug(sandbox, keys + "q");
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(1, result.exitStatus) << result;
  std::vector<std::string> views = viewsOf(result.out);
  ASSERT_EQ(keys.size(), views.size()) << result.out;
  for (int i = 0; i <= n; ++i) EXPECT_EQ(views[i], views[2 * n - i]) << i;
  // b at step 0 stays there; n goes on as before.
  EXPECT_EQ(views[0], views[2 * n + 1]);
  EXPECT_EQ(views[1], views[2 * n + 2]);
  EXPECT_EQ(views[4], views[2 * n + 5]);
  // b then n, twice, and b b n n.
  EXPECT_EQ(views[3], views[2 * n + 6]);
  EXPECT_EQ(views[4], views[2 * n + 7]);
  EXPECT_EQ(views[4], views[2 * n + 11]);
  EXPECT_EQ("stopped at step 4 in state ", errorText(result).substr(0, 27));
}

INSTANTIATE_TEST_SUITE_P(Examples, DebugExampleTest,
                         testing::ValuesIn(kExamples));

// --- The ends -------------------------------------------------------------

const char kCopyListing2[] =
    "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
    "group Sost Name : q1\nq1 [a,^] |-> [\\0] RR q1\nq1 [b,^] |-> [\\0] RR "
    "q1\nq1 [^,^] |-> [#] CC end\n\n";

// The copy task's views: step 0 .. 3, then the halt.
std::string copyView(int step) {
  static const char* const kSteps[] = {
      "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^\n",
      "q1[a,^] |-> [\\0] RR q1\n#ab\n#^^^^\n",
      "q1[b,^] |-> [\\0] RR q1\n#ab^^^^\n#a^^^\n",
      "q1[^,^] |-> [#] CC end\n#ab^^^^\n#ab^^\n",
  };
  if (step == 4) {
    return std::string("end\n#ab^^^^\n#ab#^\nstep 4  halted after 4 steps  ") +
           kEndKeys;
  }
  return std::string(kSteps[step]) + "step " + std::to_string(step) +
         "  rules.txt:" + std::to_string(step + 2) + "  " + kSteppingKeys;
}

struct DebugCase {
  std::string name;
  std::vector<File> files;
  std::vector<std::string> args;
  std::string keys;
  std::string out;  // standard output, exactly
  int status;
  std::string err;
  std::optional<std::string> output;  // out.txt; nullopt: none
};

void PrintTo(const DebugCase& c, std::ostream* os) {
  *os << c.name;
}

std::string debugCaseName(const testing::TestParamInfo<DebugCase>& info) {
  return info.param.name;
}

class DebugCaseTest : public testing::TestWithParam<DebugCase> {};

TEST_P(DebugCaseTest, Runs) {
  const DebugCase& c = GetParam();
  Sandbox sandbox;
  sandbox.write(c.files);
  RunResult result = debug(sandbox, c.keys, c.args);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(c.status, result.exitStatus) << result;
  EXPECT_EQ(c.out, result.out);
  EXPECT_EQ(c.err, errorText(result));
  if (c.output) {
    ASSERT_TRUE(sandbox.exists("out.txt"));
    EXPECT_EQ(*c.output, sandbox.read("out.txt"));
  } else {
    EXPECT_FALSE(sandbox.exists("out.txt"));
  }
}

// The views, one after the other, each ending on its status line, and
// the line feed after the last.
std::string copyViews(const std::vector<int>& steps) {
  std::string out = kCopyListing2;
  for (int step : steps) out += copyView(step) + "\n";
  return out;
}

std::string stopped(int step, const std::string& state) {
  return "stopped at step " + std::to_string(step) + " in state " + state +
         "\n";
}

// The copy task with a rule that moves off the left end at step 2.
const char kLeftEndRules[] =
    "q0 #,# -> # RR q1\n"
    "q1 a,^ -> \\0 LL q1\n"
    "q1 b,^ -> \\0 RR q1\n";
// Step 0, 1, then the failing step 2 (the rule applied at step 1 moved
// both heads back onto '#', where no rule accepts '#').
std::string leftEndView(int step) {
  switch (step) {
    case 0:
      return "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^\nstep 0  rules.txt:1  " +
             std::string(kSteppingKeys);
    case 1:
      return "q1[a,^] |-> [\\0] LL q1\n#ab\n#^^^^\nstep 1  rules.txt:2  " +
             std::string(kSteppingKeys);
    default:
      return "q1\n#ab\n#a^^^\nowibka sostoyaniya\n"
             "Step 3, in state 'q1': no rule accepts the symbols under the "
             "heads: '#' on tape 0, '#' on tape 1.\n"
             "step 2  failed in step 3  " +
             std::string(kEndKeys);
  }
}

std::string leftEndListing() {
  return "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
         "group Sost Name : q1\nq1 [a,^] |-> [\\0] LL q1\n"
         "q1 [b,^] |-> [\\0] RR q1\n\n";
}

// A rule that leaves the left end at once.
const char kOffTheEndRules[] = "q0 #,# -> # LR q1\n";
const std::string kOffTheEndFailure =
    "q0[#,#] |-> [#] LR q1\n#ab\n#^^^^\n"
    "nelzia uxodit' daleko na levo =) \n"
    "Step 1, in state 'q0', rule 'q0 [#,#] |-> [#] LR q1' (the rules file "
    "'rules.txt', line 1): tape 0 cannot move left from cell 0.\n"
    "step 0  rules.txt:1  failed in step 1  " +
    std::string(kEndKeys);

INSTANTIATE_TEST_SUITE_P(
    Ends, DebugCaseTest,
    testing::Values(
        // c to the halt, x writes the output file: exit 0.
        DebugCase{"HaltThenLeave",
                  copyTaskFiles(),
                  {},
                  "xcx",
                  copyViews({0, 4}),
                  0,
                  "",
                  std::string(kCopyOutput)},
        // Back from the halt, and forward again; x only at the end.
        DebugCase{"BackFromTheHalt",
                  copyTaskFiles(),
                  {},
                  "xcbxnx",
                  copyViews({0, 4, 3, 4}),
                  0,
                  "",
                  std::string(kCopyOutput)},
        // q at the halt quits: no output file.
        DebugCase{"HaltThenQuit",
                  copyTaskFiles(),
                  {},
                  "xcq",
                  copyViews({0, 4}),
                  1,
                  stopped(4, "end"),
                  std::nullopt},
        // The end of the keys quits as q does.
        DebugCase{"EndOfKeysQuits",
                  copyTaskFiles(),
                  {},
                  "xnn",
                  copyViews({0, 1, 2}),
                  1,
                  stopped(2, "q1"),
                  std::nullopt},
        DebugCase{"QuitAtTheListing",
                  copyTaskFiles(),
                  {},
                  "q",
                  kCopyListing2,
                  1,
                  stopped(0, "q0"),
                  std::nullopt},
        DebugCase{"NoKeysAtAll",
                  copyTaskFiles(),
                  {},
                  "",
                  kCopyListing2,
                  1,
                  stopped(0, "q0"),
                  std::nullopt},
        // n at the halt stays there.
        DebugCase{"ForwardAtTheHalt",
                  copyTaskFiles(),
                  {},
                  "xcnq",
                  copyViews({0, 4, 4}),
                  1,
                  stopped(4, "end"),
                  std::nullopt},
        // A failing step: the failure line and --explain's line, with the
        // configuration before that step; back works; x leaves with 1 and
        // no output file.
        DebugCase{"NoRuleThenLeave",
                  taskFiles(kCopyTask, kCopyTapes, kLeftEndRules),
                  {},
                  "xcbnx",
                  leftEndListing() + leftEndView(0) + "\n" + leftEndView(2) +
                      "\n" + leftEndView(1) + "\n" + leftEndView(2) + "\n",
                  1,
                  "",
                  std::nullopt},
        DebugCase{"LeftEndThenQuit",
                  taskFiles(kCopyTask, kCopyTapes, kOffTheEndRules),
                  {},
                  "xnnq",
                  "group Sost Name : q0\nq0 [#,#] |-> [#] LR q1\n\n"
                  "q0[#,#] |-> [#] LR q1\n#ab\n#^^^^\n"
                  "step 0  rules.txt:1  " +
                      std::string(kSteppingKeys) + "\n" + kOffTheEndFailure +
                      "\n" + kOffTheEndFailure + "\n",
                  1,
                  stopped(0, "q0"),
                  std::nullopt},
        // --max-steps: the run fails at the limit.
        DebugCase{"StepLimit",
                  copyTaskFiles(),
                  {"--max-steps", "2"},
                  "xcx",
                  copyViews({0}) +
                      "q1\n#ab^^^^\n#a^^^\nsliwkom mnogo wagov\n"
                      "The machine has not halted after 2 steps, the limit "
                      "of --max-steps; it is in state 'q1'.\n"
                      "step 2  failed at the step limit  " +
                      kEndKeys + "\n",
                  1,
                  "",
                  std::nullopt}),
    debugCaseName);

// --- Going to a step -------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    GoTo, DebugCaseTest,
    testing::Values(DebugCase{"ToTheLastStep",
                              copyTaskFiles(),
                              {},
                              "xg4\nq",
                              copyViews({0, 4}),
                              1,
                              stopped(4, "end"),
                              std::nullopt},
                    DebugCase{"PastTheHalt",
                              copyTaskFiles(),
                              {},
                              "xg99\nx",
                              copyViews({0, 4}),
                              0,
                              "",
                              std::string(kCopyOutput)},
                    DebugCase{"BackToZero",
                              copyTaskFiles(),
                              {},
                              "xcg0\nq",
                              copyViews({0, 4, 0}),
                              1,
                              stopped(0, "q0"),
                              std::nullopt},
                    DebugCase{"BackAndForth",
                              copyTaskFiles(),
                              {},
                              "xg3\rg1\ng2\nq",
                              copyViews({0, 3, 1, 2}),
                              1,
                              stopped(2, "q1"),
                              std::nullopt},
                    // Blanks, commas and Backspace while typing; Escape gives
                    // up, and so does an empty number.
                    DebugCase{"Typing",
                              copyTaskFiles(),
                              {},
                              "xg 0,39\b\x7f"
                              "2\n"
                              "g3\x1b"
                              "g\nq",
                              copyViews({0, 2, 2, 2}),
                              1,
                              stopped(2, "q1"),
                              std::nullopt},
                    DebugCase{"TooLargeAStep",
                              copyTaskFiles(),
                              {},
                              "xg99999999999999999999\nq",
                              copyViews({0, 4}),
                              1,
                              stopped(4, "end"),
                              std::nullopt}),
    debugCaseName);

// --- Keys ------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Keys, DebugCaseTest,
    testing::Values(
        // The arrow keys, as terminals send them; Enter steps too.
        DebugCase{"Arrows",
                  copyTaskFiles(),
                  {},
                  "x\x1b[C\x1bOC\x1b[D\r\nq",
                  copyViews({0, 1, 2, 1, 2, 3}),
                  1,
                  stopped(3, "q1"),
                  std::nullopt},
        // Other keys, up and down and function keys among them, do
        // nothing; an arrow with a modifier is the arrow.
        DebugCase{"OtherKeys",
                  copyTaskFiles(),
                  {},
                  "xz\x1b[A\x1b[B\x1b[15~ \x1b\x1b[1;5Cq",
                  copyViews({0, 1}),
                  1,
                  stopped(1, "q1"),
                  std::nullopt},
        // ? shows every key, in the next view only.
        DebugCase{"Help",
                  copyTaskFiles(),
                  {},
                  "x?nq",
                  kCopyListing2 + copyView(0) + "\n" +
                      "q0[#,#] |-> [#] RR q1\n#ab\n#^^^^\n"
                      "n, Enter, Right  one step forward\n"
                      "b, Left          one step back\n"
                      "c                continue to a breakpoint, the halt "
                      "or a failure\n"
                      "r                continue backwards to a breakpoint "
                      "or step 0\n"
                      "                 (while continuing, any key stops)\n"
                      "g NUMBER Enter   go to that step\n"
                      "B                set or clear a breakpoint on this "
                      "state\n"
                      "x                at the end: leave (after the halt, "
                      "write the output\n"
                      "                 file and exit with status 0)\n"
                      "q                quit: no output file, exit status 1\n"
                      "?                these keys\n" +
                      "step 0  rules.txt:2  " + kSteppingKeys + "\n" +
                      copyView(1) + "\n",
                  1,
                  stopped(1, "q1"),
                  std::nullopt}),
    debugCaseName);

// --- Breakpoints ------------------------------------------------------------

// The copy task's view of a step with breakpoints on the status line.
std::string copyViewBreaking(int step, const std::string& breaks) {
  std::string view = copyView(step);
  size_t keys = view.rfind(step == 4 ? kEndKeys : kSteppingKeys);
  return view.substr(0, keys) + "break " + breaks + "  " + view.substr(keys);
}

std::string copyViewsBreaking(const std::vector<int>& steps,
                              const std::string& breaks) {
  std::string out = kCopyListing2;
  for (int step : steps) out += copyViewBreaking(step, breaks) + "\n";
  return out;
}

// A machine whose second state's name is a number: --break 3 names the
// line of its rule, --break 17 the state.
const char kNumberedRules[] =
    "q0 #,# -> # RR 17\n"
    "17 a,^ -> \\0 RR 17\n"
    "17 b,^ -> \\0 RR 17\n";

std::string numberedView(int step, const std::string& breaks) {
  static const char* const kSteps[] = {
      "q0[#,#] |-> [#] RR 17\n#ab\n#^^^^\nstep 0  rules.txt:1  ",
      "17[a,^] |-> [\\0] RR 17\n#ab\n#^^^^\nstep 1  rules.txt:2  ",
      "17[b,^] |-> [\\0] RR 17\n#ab^^^^\n#a^^^\nstep 2  rules.txt:3  ",
  };
  return std::string(kSteps[step]) + "break " + breaks + "  " + kSteppingKeys +
         "\n";
}

const char kNumberedListing[] =
    "group Sost Name : q0\nq0 [#,#] |-> [#] RR 17\n\n"
    "group Sost Name : 17\n17 [a,^] |-> [\\0] RR 17\n"
    "17 [b,^] |-> [\\0] RR 17\n\n";

std::vector<File> inDirectory(const std::string& directory,
                              std::vector<File> files) {
  for (File& file : files) file.name = directory + "/" + file.name;
  return files;
}

INSTANTIATE_TEST_SUITE_P(
    Breakpoints, DebugCaseTest,
    testing::Values(
        // Before every step taken in the state; c steps over the one it
        // starts at.
        DebugCase{"State",
                  copyTaskFiles(),
                  {"--break", "q1"},
                  "xcccq",
                  copyViewsBreaking({0, 1, 2, 3}, "q1"),
                  1,
                  stopped(3, "q1"),
                  std::nullopt},
        // Before the rule that starts on the line. x before the end does
        // nothing: the end of the keys quits.
        DebugCase{"Line",
                  copyTaskFiles(),
                  {"--break", "4"},
                  "xccq",
                  copyViewsBreaking({0, 2, 4}, "rules.txt:4"),
                  1,
                  stopped(4, "end"),
                  std::nullopt},
        DebugCase{"FileAndLine",
                  copyTaskFiles(),
                  {"--break=rules.txt:5"},
                  "xcx",
                  copyViewsBreaking({0, 3}, "rules.txt:5"),
                  1,
                  stopped(3, "q1"),
                  std::nullopt},
        // Many, in the order given; each once. A state without rules is
        // listed and never holds: the run stops at the halt anyway.
        DebugCase{"Many",
                  copyTaskFiles(),
                  {"--break", "5", "--break", "end", "--break", "q0", "--break",
                   "rules.txt:5", "--break", "q0"},
                  "xccx",
                  copyViewsBreaking({0, 3, 4}, "rules.txt:5, end, q0"),
                  0,
                  "",
                  std::string(kCopyOutput)},
        // r: back to the latest step before that holds at one, or to 0.
        DebugCase{"Reverse",
                  copyTaskFiles(),
                  {"--break", "q1"},
                  "xg4\nrrrrrq",
                  copyViewsBreaking({0, 4, 3, 2, 1, 0, 0}, "q1"),
                  1,
                  stopped(0, "q0"),
                  std::nullopt},
        DebugCase{"ReverseWithoutBreakpoints",
                  copyTaskFiles(),
                  {},
                  "xg3\nrq",
                  copyViews({0, 3, 0}),
                  1,
                  stopped(0, "q0"),
                  std::nullopt},
        // B sets a breakpoint on the state and clears it; not at the halt.
        DebugCase{"SetOnTheState",
                  copyTaskFiles(),
                  {},
                  "xnBbcq",
                  copyViews({0, 1}) + copyViewBreaking(1, "q1") + "\n" +
                      copyViewBreaking(0, "q1") + "\n" +
                      copyViewBreaking(1, "q1") + "\n",
                  1,
                  stopped(1, "q1"),
                  std::nullopt},
        DebugCase{"ClearOnTheState",
                  copyTaskFiles(),
                  {"--break", "q1"},
                  "xcBcBq",
                  copyViewsBreaking({0, 1}, "q1") + copyView(1) + "\n" +
                      copyView(4) + "\n",
                  1,
                  stopped(4, "end"),
                  std::nullopt},
        // A number that is no line with a rule, but a state's name.
        DebugCase{"StateNamedByANumber",
                  taskFiles(kCopyTask, kCopyTapes, kNumberedRules),
                  {"--break", "17", "--break", "3"},
                  "xcq",
                  std::string(kNumberedListing) +
                      numberedView(0, "17, rules.txt:3") +
                      numberedView(1, "17, rules.txt:3"),
                  1,
                  stopped(1, "17"),
                  std::nullopt},
        // With a task directory.
        DebugCase{"TaskDirectory",
                  inDirectory("t", copyTaskFiles()),
                  {"--break", "q1", "t"},
                  "xcq",
                  copyViewsBreaking({0, 1}, "q1"),
                  1,
                  stopped(1, "q1"),
                  std::nullopt}),
    debugCaseName);

std::string usageMistake(const std::string& mistake) {
  return "multitape: " + mistake +
         "\nTry 'multitape --help' for more information.\n";
}

// Usage mistakes: nothing is printed on standard output, no key is read.
INSTANTIATE_TEST_SUITE_P(
    BreakpointMistakes, DebugCaseTest,
    testing::Values(
        DebugCase{"NoSuchState",
                  copyTaskFiles(),
                  {"--break", "q9"},
                  "xcx",
                  "",
                  2,
                  usageMistake("--break 'q9': the machine has no state of "
                               "that name"),
                  std::nullopt},
        DebugCase{"NoRuleOnTheLine",
                  copyTaskFiles(),
                  {"--break", "1"},
                  "xcx",
                  "",
                  2,
                  usageMistake("--break '1': no rule starts on line 1 of the "
                               "rules file 'rules.txt'"),
                  std::nullopt},
        DebugCase{"LineBeyondTheFile",
                  copyTaskFiles(),
                  {"--break", "q1", "--break", "rules.txt:99"},
                  "xcx",
                  "",
                  2,
                  usageMistake("--break 'rules.txt:99': no rule starts on "
                               "line 99 of the rules file 'rules.txt'"),
                  std::nullopt},
        DebugCase{"NotTheRulesFile",
                  copyTaskFiles(),
                  {"--break", "x.txt:2"},
                  "xcx",
                  "",
                  2,
                  usageMistake("--break 'x.txt:2': 'x.txt' is not the rules "
                               "file 'rules.txt'"),
                  std::nullopt},
        DebugCase{"ControlBytesShowAsQuestionMarks",
                  copyTaskFiles(),
                  {"--break", "\x1b[2J"},
                  "xcx",
                  "",
                  2,
                  usageMistake("--break '?[2J': the machine has no state of "
                               "that name"),
                  std::nullopt},
        // A task that does not load fails as a run does, explained.
        DebugCase{"TaskThatDoesNotLoad",
                  {},
                  {"--break", "q1"},
                  "xcx",
                  "\a\n\nne mogu otkrut fail : .\\work\\option.txt\n"
                  "The option file .\\work\\option.txt cannot be opened in "
                  "the current directory (the task directory).\n",
                  1,
                  "",
                  std::nullopt},
        // A rules file without rules: the empty listing, nothing to debug.
        DebugCase{"NoRules",
                  taskFiles(kCopyTask, kCopyTapes, "\\ none\n"),
                  {},
                  "xcx",
                  "",
                  0,
                  "",
                  std::nullopt}),
    debugCaseName);

TEST(DebugOptionTest, BreakWithoutDebugIsAMistake) {
  Sandbox sandbox;
  sandbox.write(copyTaskFiles());
  RunOptions options;
  options.args = {"--break", "q1"};
  RunResult result = sandbox.run(options);
  EXPECT_EQ(2, result.exitStatus) << result;
  EXPECT_EQ("", result.out);
  EXPECT_EQ(usageMistake("--break works only with --debug"), errorText(result));
}

}  // namespace
}  // namespace e2e
