// --check through the real binary: the listing, then one line per warning
// with its file and line, or the failure line of a task that does not load
// with where it comes from; exit status 0 only without either. It runs
// nothing, reads no key and writes no output file. Each mistake that
// passes in silence has a small task, and beside it a task where the
// warning must not fire; the examples check clean.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "task.h"

namespace e2e {
namespace {

struct CheckCase {
  std::string name;
  std::vector<File> files;
  std::string out;  // standard output, exactly
  int status;
  std::vector<std::string> args = {"--check"};
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

std::string caseName(const testing::TestParamInfo<CheckCase>& info) {
  return info.param.name;
}

// Keys are waiting and an older output file is there: a run would read
// the keys and replace the file.
RunResult runCheck(Sandbox& sandbox, const std::vector<std::string>& args) {
  sandbox.write(File{"out.txt", "older\n"});
  return runWithoutKeys(sandbox, args);
}

class CheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, ListsAndWarns) {
  const CheckCase& c = GetParam();
  Sandbox sandbox;
  sandbox.write(c.files);
  RunResult result = runCheck(sandbox, c.args);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(c.status, result.exitStatus) << result;
  EXPECT_EQ(c.out, result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ("older\n", sandbox.read("out.txt"));
}

// The text with the first `from` in it replaced by `to`.
std::string replaced(std::string text, const std::string& from,
                     const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// A warning about line `line` of the rules file.
std::string rulesWarning(int line, const std::string& text) {
  return "rules.txt:" + std::to_string(line) + ": warning: " + text;
}

// The warning about a state with rules on line `line` that the start state
// does not reach.
std::string neverReached(int line, const std::string& start,
                         const std::string& state) {
  return rulesWarning(line, "the start state '" + start +
                                "' never reaches the state '" + state +
                                "' (no rule of a state it reaches leads "
                                "there), so its rules are never taken: "
                                "correct the next state of the rule that "
                                "should lead there, or remove its rules.");
}

// The note on the rule of line `line`, the first leading to a halting state.
std::string haltsIn(int line, const std::string& state) {
  return "rules.txt:" + std::to_string(line) +
         ": note: the machine halts in the state '" + state + "'";
}

const char kBom[] = "\xEF\xBB\xBF";

// The listing, the warnings and the notes of a task that loaded, then the
// count of the warnings.
std::string checked(const std::string& listing,
                    const std::vector<std::string>& warnings,
                    const std::vector<std::string>& notes = {}) {
  std::string out = listing;
  for (const std::string& warning : warnings) out += warning + "\n";
  for (const std::string& note : notes) out += note + "\n";
  size_t n = warnings.size();
  if (n == 0) return out + "no warnings\n";
  return out + std::to_string(n) + (n == 1 ? " warning\n" : " warnings\n");
}

// A task that did not load: the failure line, where it comes from, and the
// warnings about what was read.
std::string failed(const std::string& message, const std::string& why,
                   const std::vector<std::string>& warnings = {}) {
  std::string out = "\a\n\n" + message + "\n" + why + "\n";
  for (const std::string& warning : warnings) out += warning + "\n";
  return out;
}

// One input tape and one work tape, as in the copy task.
std::vector<File> twoTapes(const std::string& rules,
                           const std::string& tapes = kCopyTapes) {
  return taskFiles(kCopyTask, tapes, rules);
}

// The copy task with a last rule in place of its own.
std::string copyEndingIn(const std::string& lastRule) {
  return "q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q1\nq1 b,^ -> \\0 RR q1\n" +
         lastRule;
}

const char kCopyHead[] =
    "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
    "group Sost Name : q1\nq1 [a,^] |-> [\\0] RR q1\n"
    "q1 [b,^] |-> [\\0] RR q1\n";

const char kBomWarning[] =
    ":1: warning: the file begins with a UTF-8 byte order mark (the bytes "
    "EF BB BF), which is read as part of its first word: save the file as "
    "UTF-8 without a byte order mark.";

const char kNoRules[] =
    "rules.txt:1: warning: the file holds no rules, so a run ends at once, "
    "without a step, and writes no output file: write the machine's rules, "
    "six words each (a line whose first word begins with '\\' is a "
    "comment).";

// A warning about line `line` of the task file.
std::string taskWarning(int line, const std::string& text) {
  return "task.txt:" + std::to_string(line) + ": warning: " + text;
}

const char kSixItems[] =
    ": a name it does not give is empty, a number 0; give the six items in "
    "order: the rules file, the number of input tapes, the tapes file, the "
    "number of work tapes, the output file and the delay.";

// The rules file and the task file: no rules, missing items, words after
// the sixth, tape counts the rules are not written for, files outside the
// task directory; and where they must not fire.
std::vector<CheckCase> taskFileCases() {
  std::vector<File> outside = taskFiles(
      "..\\rules.txt 1 tapes.txt 1 \\out.txt 0\n", kCopyTapes, kCopyRules);
  for (File& file : outside) {
    if (file.name != "rules.txt") file.name = "task/" + file.name;
  }
  std::vector<File> inside =
      taskFiles("rules\\copy.txt 1 rules\\..\\tapes.txt 1 out.txt 0\n",
                kCopyTapes, kCopyRules);
  for (File& file : inside) {
    if (file.name == "rules.txt") file.name = "rules/copy.txt";
  }
  const char threeTapeRules[] =
      "start #,#,# -> #,# RRR copy\ncopy 1,, -> 1, RRC copy\n"
      "copy ^,, -> ,, CCC done\n";
  const std::string copyRulesFailure =
      "The rules file 'rules.txt', line 2, rule 'q0 #,# -> # RR q1': ";
  return {
      {"NoRulesAtAll", twoTapes("\\ to be written\n"), checked("", {kNoRules}),
       1},
      {"EmptyRulesFile", twoTapes(""), checked("", {kNoRules}), 1},
      {"TaskFileWithoutOutputFile",
       taskFiles("rules.txt 1 tapes.txt\n1\n", kCopyTapes, kCopyRules),
       checked(kCopyListing,
               {taskWarning(2,
                            "the task file gives no output file name (item 5) "
                            "and no delay (item 6)" +
                                std::string(kSixItems))},
               {haltsIn(5, "end")}),
       1},
      {"TaskFileWithAWordAfterTheSixthItem",
       taskFiles("rules.txt 1 tapes.txt 1 out.txt 0\n100\n", kCopyTapes,
                 kCopyRules),
       checked(kCopyListing,
               {taskWarning(2,
                            "the word after item 6, '100', is ignored: a task "
                            "file gives six items; remove the word.")},
               {haltsIn(5, "end")}),
       1},
      // A word where a count stands: the count is 0, and the word is taken
      // for the next item; two words are left after the sixth.
      {"TaskFileWithAWordForACount",
       taskFiles("rules.txt 1 tapes.txt one out.txt 0\n", kCopyTapes,
                 kCopyRules),
       failed(kMoveCount,
              copyRulesFailure +
                  "the moves 'RR' (word 5) are 2 letters: there must be one "
                  "move letter per tape (1 tape). The rules are written for 2 "
                  "tapes in all (1 input + 1 work): the task file's count, 0 "
                  "work tapes (item 4), is the likely cause.",
              {taskWarning(1,
                           "the task file gives no number of work tapes "
                           "(item 4: 'one' is not a number) and no delay "
                           "(item 6: 'out.txt' is not a number)" +
                               std::string(kSixItems)),
               taskWarning(1,
                           "the words after item 6, 'out.txt' and 1 more, "
                           "are ignored: a task file gives six items; remove "
                           "the words."),
               taskWarning(1,
                           "0 work tapes (item 4) here, but the rules in "
                           "'rules.txt' are written for 2 tapes in all (1 "
                           "input + 1 work): correct the count, or the "
                           "rules.")}),
       1},
      // A count the rules do not fit fails at the rules: the explanation
      // and a warning name the task file.
      {"TaskFileWithAWorkTapeTooMany",
       taskFiles("rules.txt 1 tapes.txt 2 out.txt 0\n", kCopyTapes, kCopyRules),
       failed(kCommas,
              copyRulesFailure +
                  "the read sets '#,#' (word 2) must be one element per tape "
                  "(3 tapes), separated by commas; several symbols go in "
                  "braces, as {ab}. The rules are written for 2 tapes in all "
                  "(1 input + 1 work): the task file's count, 2 work tapes "
                  "(item 4), is the likely cause.",
              {taskWarning(1,
                           "2 work tapes (item 4) here, but the rules in "
                           "'rules.txt' are written for 2 tapes in all (1 "
                           "input + 1 work): correct the count, or the "
                           "rules.")}),
       1},
      // The same number of tapes, split otherwise: the rules load, and
      // leave the elements of the second work tape unread.
      {"TaskFileCountsSplitOtherwise",
       taskFiles("rules.txt 2 tapes.txt 1 out.txt 0\n", "#1 #1\n",
                 threeTapeRules),
       checked("group Sost Name : start\nstart [#,#,#] |-> [#] RRR copy\n"
               "\ngroup Sost Name : copy\ncopy [1,,] |-> [1] RRC copy\n"
               "copy [^,,] |-> [\\2] CCC done\n\n",
               {taskWarning(1,
                            "2 input tapes (item 2) and 1 work tape (item 4) "
                            "here, but the rules in 'rules.txt' are written "
                            "for 3 tapes in all (1 input + 2 work): correct "
                            "the counts, or the rules."),
                rulesWarning(1,
                             "the writes '#,#' (word 4) end in ',#' after the "
                             "elements for 1 work tape, which is ignored: "
                             "remove it, or correct the tape counts of the "
                             "task file."),
                rulesWarning(2,
                             "the writes '1,' (word 4) end in ',' after the "
                             "elements for 1 work tape, which is ignored: "
                             "remove it, or correct the tape counts of the "
                             "task file."),
                rulesWarning(3,
                             "the writes ',,' (word 4) end in ',,' after the "
                             "elements for 1 work tape, which is ignored: "
                             "remove it, or correct the tape counts of the "
                             "task file.")},
               {haltsIn(3, "done")}),
       1},
      {"FilesOutsideTheTaskDirectory",
       outside,
       checked(kCopyListing,
               {taskWarning(1,
                            "the rules file '..\\rules.txt' (item 1) is "
                            "outside the task directory (its '..' leads out "
                            "of it): keep every file of the task in the task "
                            "directory."),
                taskWarning(1,
                            "the output file '\\out.txt' (item 5) is outside "
                            "the task directory (an absolute path): keep "
                            "every file of the task in the task directory.")},
               {"..\\rules.txt:5: note: the machine halts in the state "
                "'end'"}),
       1,
       {"task", "--check"}},
      {"FilesInsideTheTaskDirectoryPass", inside,
       checked(kCopyListing, {},
               {"rules\\copy.txt:5: note: the machine halts in the state "
                "'end'"}),
       0},
  };
}

std::vector<CheckCase> fileCases() {
  std::vector<File> bomOption = copyTaskFiles();
  bomOption[0].bytes = kBom + bomOption[0].bytes;
  std::vector<File> bomTask = copyTaskFiles();
  bomTask[1].bytes = kBom + bomTask[1].bytes;
  return {
      {"CleanTask", copyTaskFiles(),
       checked(kCopyListing, {}, {haltsIn(5, "end")}), 0},
      // The mark is part of the first word, the task file's name.
      {"ByteOrderMarkInTheOptionFile", bomOption,
       failed(kNoTaskFile,
              "The task file '" + std::string(kBom) +
                  "task.txt', the first word of .\\work\\option.txt, cannot "
                  "be opened (missing, not readable, or a directory).",
              {std::string(".\\work\\option.txt") + kBomWarning}),
       1},
      {"ByteOrderMarkInTheTaskFile", bomTask,
       failed(kCannotOpen,
              "The rules file '" + std::string(kBom) +
                  "rules.txt', item 1 of the task file, cannot be opened "
                  "(missing, not readable, or a directory).",
              {std::string("task.txt") + kBomWarning}),
       1},
      {"ByteOrderMarkInTheTapesFile",
       twoTapes(kCopyRules, kBom + std::string("#ab\n")),
       failed(kTapeStart,
              "Input tape 0, word 1 of the tapes file 'tapes.txt', is '" +
                  std::string(kBom) + "#ab': it must begin with '#'.",
              {std::string("tapes.txt") + kBomWarning}),
       1},
      // Before a comment the mark makes the comment a rule.
      {"ByteOrderMarkBeforeAComment", twoTapes(kBom + std::string(kCopyRules)),
       failed(kCommas,
              "The rules file 'rules.txt', line 1, rule '" + std::string(kBom) +
                  "\\ copy the input tape onto': the read sets 'copy' (word "
                  "2) must be one element per tape (2 tapes), separated by "
                  "commas; several symbols go in braces, as {ab}.",
              {std::string("rules.txt") + kBomWarning}),
       1},
      // Before a rule it joins the start state's name.
      {"ByteOrderMarkBeforeARule",
       twoTapes(kBom + copyEndingIn("q1 ^,^ -> # CC end\n")),
       checked("group Sost Name : " + std::string(kBom) + "q0\n" + kBom +
                   "q0 [#,#] |-> [#] RR q1\n\n"
                   "group Sost Name : q1\nq1 [a,^] |-> [\\0] RR q1\n"
                   "q1 [b,^] |-> [\\0] RR q1\nq1 [^,^] |-> [#] CC end\n\n",
               {std::string("rules.txt") + kBomWarning}, {haltsIn(4, "end")}),
       1},
      {"TapesFileWordsBeyondTheInputTapes",
       twoTapes(kCopyRules, "#ab #ba\n#b\n"),
       checked(kCopyListing,
               {"tapes.txt:1: warning: word 2, '#ba', and the 1 word after it "
                "are ignored: the task file gives 1 input tape (item 2), one "
                "word each; remove the words, or raise the count."},
               {haltsIn(5, "end")}),
       1},
      {"OneTapesFileWordBeyond",
       taskFiles("rules.txt 0 tapes.txt 1 out.txt 0\n", "\n\n#ab\n",
                 "q0 # -> # R end\n"),
       checked("group Sost Name : q0\nq0 [#] |-> [#] R end\n\n",
               {"tapes.txt:3: warning: word 1, '#ab', is ignored: the task "
                "file gives 0 input tapes (item 2), one word each; remove the "
                "word, or raise the count."},
               {haltsIn(1, "end")}),
       1},
  };
}

std::vector<CheckCase> ruleWordCases() {
  return {
      // The writes are missing: the rule takes "RR" for them, "q1" for its
      // moves and the first word of the next line for its next state, and
      // the rest of that line, a rule, is skipped.
      {"RuleWithFiveWords",
       twoTapes("q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q1\nq1 b,^ -> RR q1\n"
                "q1 ^,^ -> # CC end\n"),
       checked("group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
               "group Sost Name : q1\nq1 [a,^] |-> [\\0] RR q1\n"
               "q1 [b,^] |-> [R] q1 q1\n\n",
               {rulesWarning(3,
                             "the rule 'q1 b,^ -> RR q1 q1' runs over lines 3 "
                             "to 4 (5 words on line 3), and the rest of line 4 "
                             "is skipped: give each rule its six words on a "
                             "line of its own."),
                rulesWarning(3,
                             "the writes 'RR' (word 4) end in 'R' after the "
                             "elements for 1 work tape, which is ignored: an "
                             "element writes one symbol."),
                rulesWarning(3,
                             "the moves 'q1' (word 5) give 'q' for tape 0, "
                             "which is not L, R or C: the run fails when this "
                             "rule is taken; write one capital L, R or C per "
                             "tape.")}),
       1},
      {"RuleOverTwoLines",
       twoTapes("q0 #,# -> # RR\n\n  q1\nq1 a,^ -> \\0 RR q1\n"
                "q1 b,^ -> \\0 RR q1\nq1 ^,^ -> # CC end\n"),
       checked(kCopyListing,
               {rulesWarning(1,
                             "the rule 'q0 #,# -> # RR q1' runs over lines 1 "
                             "to 3 (5 words on line 1), and the rest of line 3 "
                             "is skipped: give each rule its six words on a "
                             "line of its own.")},
               {haltsIn(6, "end")}),
       1},
      // The next state is missing at the end of the file: the machine
      // halts after the rule.
      {"LastRuleCutShort", twoTapes(copyEndingIn("q1 ^,^ -> # CC")),
       checked(std::string(kCopyHead) + "q1 [^,^] |-> [#] CC \n\n",
               {rulesWarning(4,
                             "the rule 'q1 ^,^ -> # CC' has only 5 words: the "
                             "file ends before its next state, so the machine "
                             "halts after this rule; give the rule its six "
                             "words.")}),
       1},
      // A note after the sixth word is fine.
      {"NoteAfterTheSixthWord",
       twoTapes(copyEndingIn("q1 ^,^ -> # CC end \\ the end mark\n")),
       checked(kCopyListing, {}, {haltsIn(4, "end")}), 0},
  };
}

std::vector<CheckCase> elementCases() {
  // One input tape, two work tapes.
  auto threeTapes = [](const std::string& rules) {
    return taskFiles("rules.txt 1 tapes.txt 2 out.txt 0\n", "#ab\n", rules);
  };
  return {
      {"ReadSetsWithOneElementTooMany",
       twoTapes(copyEndingIn("q1 ^,^,^ -> # CC end\n")),
       checked(kCopyListing,
               {rulesWarning(4,
                             "the read sets '^,^,^' (word 2) end in ',^' after "
                             "the elements for 2 tapes, which is ignored: "
                             "remove it, or correct the tape counts of the "
                             "task file.")},
               {haltsIn(4, "end")}),
       1},
      {"ReadSetWithoutBraces", twoTapes(copyEndingIn("q1 ^,^# -> # CC end\n")),
       checked(kCopyListing,
               {rulesWarning(4,
                             "the read sets '^,^#' (word 2) end in '#' after "
                             "the elements for 2 tapes, which is ignored: "
                             "several symbols for one tape go in braces, as "
                             "{ab}.")},
               {haltsIn(4, "end")}),
       1},
      {"WritesWithOneElementTooMany",
       twoTapes(copyEndingIn("q1 ^,^ -> #,# CC end\n")),
       checked(kCopyListing,
               {rulesWarning(4,
                             "the writes '#,#' (word 4) end in ',#' after the "
                             "elements for 1 work tape, which is ignored: "
                             "remove it, or correct the tape counts of the "
                             "task file.")},
               {haltsIn(4, "end")}),
       1},
      {"WriteOfTwoSymbols", twoTapes(copyEndingIn("q1 ^,^ -> #^ CC end\n")),
       checked(kCopyListing,
               {rulesWarning(4,
                             "the writes '#^' (word 4) end in '^' after the "
                             "elements for 1 work tape, which is ignored: an "
                             "element writes one symbol.")},
               {haltsIn(4, "end")}),
       1},
      // A comma after an empty last element closes it: ",," for two work
      // tapes, as the examples write it.
      {"EmptyElementsClosedByACommaPass",
       threeTapes("q0 #,#,# -> ,, RRR q1\nq1 ,, -> x, CCC end\n"),
       checked("group Sost Name : q0\nq0 [#,#,#] |-> [\\1,\\2] RRR q1\n\n"
               "group Sost Name : q1\nq1 [,,] |-> [x,\\2] CCC end\n\n",
               {}, {haltsIn(2, "end")}),
       0},
      {"CommaAfterASymbolWarns", threeTapes("q0 #,#,# -> x,y, RRR end\n"),
       checked("group Sost Name : q0\nq0 [#,#,#] |-> [x,y] RRR end\n\n",
               {rulesWarning(1,
                             "the writes 'x,y,' (word 4) end in ',' after the "
                             "elements for 2 work tapes, which is ignored: "
                             "remove it, or correct the tape counts of the "
                             "task file.")},
               {haltsIn(1, "end")}),
       1},
      {"LowerCaseMove", twoTapes(copyEndingIn("q1 ^,^ -> # Cc end\n")),
       checked(std::string(kCopyHead) + "q1 [^,^] |-> [#] Cc end\n\n",
               {rulesWarning(4,
                             "the moves 'Cc' (word 5) give 'c' for tape 1, "
                             "which is not L, R or C: the run fails when this "
                             "rule is taken; write one capital L, R or C per "
                             "tape.")},
               {haltsIn(4, "end")}),
       1},
  };
}

// The warning about the moves of the rule on line `line`, whose second
// letter is 'X'.
std::string badMove(int line, const std::string& moves) {
  return rulesWarning(line, "the moves '" + moves +
                                "' (word 5) give 'X' for tape 1, which is not "
                                "L, R or C: the run fails when this rule is "
                                "taken; write one capital L, R or C per tape.");
}

// The warning about a rule of state q1 on line `line` that the rule
// "q1 , -> \0 RR q1" on line 2 hides.
std::string hiddenByLine2(int line) {
  return rulesWarning(line,
                      "this rule of state 'q1' can never be taken: the rule on "
                      "line 2, 'q1 [,] |-> [\\0] RR q1', comes before it and "
                      "accepts all that it accepts; put the more special rule "
                      "first, or remove one of them.");
}

std::vector<CheckCase> machineCases() {
  return {
      {"GeneralRuleFirst",
       twoTapes("q0 #,# -> # RR q1\nq1 , -> \\0 RR q1\nq1 ^,^ -> # CC end\n"),
       checked("group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
               "group Sost Name : q1\nq1 [,] |-> [\\0] RR q1\n"
               "q1 [^,^] |-> [#] CC end\n\n",
               {rulesWarning(3,
                             "this rule of state 'q1' can never be taken: the "
                             "rule on line 2, 'q1 [,] |-> [\\0] RR q1', comes "
                             "before it and accepts all that it accepts; put "
                             "the more special rule first, or remove one of "
                             "them.")},
               {haltsIn(3, "end")}),
       1},
      {"GeneralRuleLastPasses", twoTapes(copyEndingIn("q1 , -> # CC end\n")),
       checked(std::string(kCopyHead) + "q1 [,] |-> [#] CC end\n\n", {},
               {haltsIn(4, "end")}),
       0},
      // The rules of one state spread over the file; the same rule twice.
      {"RuleWrittenTwice",
       twoTapes("q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q1\nq2 ,^ -> # CC q1\n"
                "q1 {ab},^ -> \\0 RR q1\nq1 ^,^ -> # CC q2\n"
                "q1 a,^ -> \\0 RR q1\n"),
       checked(
           "group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
           "group Sost Name : q1\nq1 [a,^] |-> [\\0] RR q1\n"
           "q1 [ab,^] |-> [\\0] RR q1\nq1 [^,^] |-> [#] CC q2\n"
           "q1 [a,^] |-> [\\0] RR q1\n\n"
           "group Sost Name : q2\nq2 [,^] |-> [#] CC q1\n\n",
           {rulesWarning(6,
                         "this rule of state 'q1' can never be taken: the "
                         "rule on line 2, 'q1 [a,^] |-> [\\0] RR q1', comes "
                         "before it and accepts all that it accepts; put "
                         "the more special rule first, or remove one of "
                         "them.")}),
       1},
      // The typo of a next state: the machine halts there, with exit 0.
      {"NextStateSwapped",
       twoTapes("q0 #,# -> # RR scan\nscan a,^ -> \\0 RR scan\n"
                "scan b,^ -> \\0 RR sacn\nscan ^,^ -> # CC end\n"),
       checked("group Sost Name : q0\nq0 [#,#] |-> [#] RR scan\n\n"
               "group Sost Name : scan\nscan [a,^] |-> [\\0] RR scan\n"
               "scan [b,^] |-> [\\0] RR sacn\nscan [^,^] |-> [#] CC end\n\n",
               {rulesWarning(3,
                             "the next state 'sacn' has no rules, so the "
                             "machine halts there; it is nearly the same as "
                             "the state 'scan' (line 2), which has rules: "
                             "write 'scan' to go on there, or choose a "
                             "halting name less like it.")},
               {haltsIn(3, "sacn"), haltsIn(4, "end")}),
       1},
      // Two states are near the typo; the warning names both.
      {"NextStateNearTwo",
       twoTapes("q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q1\nq1 b,^ -> \\0 RR ql\n"
                "q1 ^,^ -> # CC end\n"),
       checked(replaced(kCopyListing, "RR q1\nq1 [^", "RR ql\nq1 [^"),
               {rulesWarning(3,
                             "the next state 'ql' has no rules, so the machine "
                             "halts there; it is nearly the same as the states "
                             "'q0' (line 1) and 'q1' (line 2), which have "
                             "rules: write the name of the one to go on in, or "
                             "choose a halting name less like them.")},
               {haltsIn(3, "ql"), haltsIn(4, "end")}),
       1},
      {"NextStateInAnotherCase",
       twoTapes("q0 #,# -> # RR End\nEnd a,^ -> \\0 RR End\n"
                "End ^,^ -> # CC end\n"),
       checked("group Sost Name : q0\nq0 [#,#] |-> [#] RR End\n\n"
               "group Sost Name : End\nEnd [a,^] |-> [\\0] RR End\n"
               "End [^,^] |-> [#] CC end\n\n",
               {rulesWarning(3,
                             "the next state 'end' has no rules, so the "
                             "machine halts there; it differs only in letter "
                             "case from the state 'End' (line 2), which has "
                             "rules: write 'End' to go on there, or choose a "
                             "halting name less like it.")},
               {haltsIn(3, "end")}),
       1},
      {"StateNoRuleLeadsTo",
       twoTapes(copyEndingIn("q1 ^,^ -> # CC end\nq2 b,^ -> \\0 RR q2\n")),
       checked(std::string(kCopyListing) +
                   "group Sost Name : q2\nq2 [b,^] |-> [\\0] RR q2\n\n",
               {neverReached(5, "q0", "q2")}, {haltsIn(4, "end")}),
       1},
      // A state is entered by a rule written after it.
      {"StateEnteredFromBelowPasses",
       twoTapes("q0 #,# -> # RR q1\nq2 b,^ -> \\0 RR q1\nq1 a,^ -> \\0 RR q1\n"
                "q1 b,^ -> \\0 RR q2\nq1 ^,^ -> # CC end\n"),
       checked("group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
               "group Sost Name : q2\nq2 [b,^] |-> [\\0] RR q1\n\n"
               "group Sost Name : q1\nq1 [a,^] |-> [\\0] RR q1\n"
               "q1 [b,^] |-> [\\0] RR q2\nq1 [^,^] |-> [#] CC end\n\n",
               {}, {haltsIn(5, "end")}),
       0},
      {"StartStateWithoutHash",
       twoTapes("q0 a,# -> # RR q1\nq1 a,^ -> \\0 RR q1\nq1 b,^ -> \\0 RR q1\n"
                "q1 ^,^ -> # CC end\n"),
       checked(replaced(kCopyListing, "[#,#]", "[a,#]"),
               {rulesWarning(1,
                             "no rule of the start state 'q0' accepts '#' on "
                             "every tape, where every head starts, so the "
                             "first step fails: give it a rule that reads "
                             "'#', or an empty element, on every tape.")},
               {haltsIn(4, "end")}),
       1},
      {"StartStateWithAnEmptyElementPasses",
       twoTapes("q0 a,# -> # RR q1\nq0 ,# -> # RR q1\nq1 a,^ -> \\0 RR q1\n"
                "q1 b,^ -> \\0 RR q1\nq1 ^,^ -> # CC end\n"),
       checked("group Sost Name : q0\nq0 [a,#] |-> [#] RR q1\n"
               "q0 [,#] |-> [#] RR q1\n\ngroup Sost Name : q1\n"
               "q1 [a,^] |-> [\\0] RR q1\nq1 [b,^] |-> [\\0] RR q1\n"
               "q1 [^,^] |-> [#] CC end\n\n",
               {}, {haltsIn(5, "end")}),
       0},
      // Several warnings on a line, and states whose rules interleave: the
      // warnings of another file first, then by line, those of one line in
      // a fixed order (the byte order mark first).
      {"WarningsInTheOrderOfLines",
       twoTapes(std::string(kBom) +
                    "q0 #,# -> # RX q1\nq1 , -> \\0 RR q1\n"
                    "q2 ^,^ -> # CX q1\nq1 a,^ -> \\0 RX ql\n"
                    "q1 b,^x -> \\0 RR rl\nq1 ^,^ -> # CC\n  end\n",
                "#ab extra\n"),
       checked(
           std::string("group Sost Name : ") + kBom + "q0\n" + kBom +
               "q0 [#,#] |-> [#] RX q1\n\ngroup Sost Name : q1\n"
               "q1 [,] |-> [\\0] RR q1\nq1 [a,^] |-> [\\0] RX ql\n"
               "q1 [b,^] |-> [\\0] RR rl\nq1 [^,^] |-> [#] CC end\n\n"
               "group Sost Name : q2\nq2 [^,^] |-> [#] CX q1\n\n",
           {"tapes.txt:1: warning: word 2, 'extra', is ignored: the task "
            "file gives 1 input tape (item 2), one word each; remove the "
            "word, or raise the count.",
            std::string("rules.txt") + kBomWarning, badMove(1, "RX"),
            badMove(3, "CX"), neverReached(3, std::string(kBom) + "q0", "q2"),
            badMove(4, "RX"), hiddenByLine2(4),
            rulesWarning(4,
                         "the next state 'ql' has no rules, so the machine "
                         "halts there; it is nearly the same as the states "
                         "'q1' (line 2) and 'q2' (line 3), which have "
                         "rules: write the name of the one to go on in, or "
                         "choose a halting name less like them."),
            rulesWarning(5,
                         "the read sets 'b,^x' (word 2) end in 'x' after "
                         "the elements for 2 tapes, which is ignored: "
                         "several symbols for one tape go in braces, as "
                         "{ab}."),
            hiddenByLine2(5),
            rulesWarning(5,
                         "the next state 'rl' looks like a moves word; is "
                         "a word missing or doubled?"),
            rulesWarning(6,
                         "the rule 'q1 ^,^ -> # CC end' runs over lines 6 "
                         "to 7 (5 words on line 6), and the rest of line 7 "
                         "is skipped: give each rule its six words on a "
                         "line of its own."),
            hiddenByLine2(6)},
           {haltsIn(4, "ql"), haltsIn(5, "rl"), haltsIn(6, "end")}),
       1},
  };
}

// What --check found passing in silence: a state no run enters, a typo of
// two slips, a moves word as the next state, a symbol nothing provides; and
// beside each the task where it must not fire.
std::vector<CheckCase> silentMistakeCases() {
  const std::string cycleListing =
      std::string(kCopyListing) +
      "group Sost Name : q2\nq2 [a,^] |-> [#] CC q3\n\n"
      "group Sost Name : q3\nq3 [a,^] |-> [#] CC q2\nq3 [^,^] |-> [#] CC "
      "stop\n\n";
  const char countRules[] =
      "q0 #,# -> # RR count\ncount a,^ -> \\0 RR count\n"
      "count b,^ -> \\0 RR cnt\ncount ^,^ -> # CC end\n";
  const char countListing[] =
      "group Sost Name : q0\nq0 [#,#] |-> [#] RR count\n\n"
      "group Sost Name : count\ncount [a,^] |-> [\\0] RR count\n"
      "count [b,^] |-> [\\0] RR cnt\ncount [^,^] |-> [#] CC end\n\n";
  const char underscoreRules[] =
      "q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q1\nq1 b,^ -> \\0 RR q1\n"
      "q1 _,^ -> # CC end\n";
  const std::string underscoreListing =
      replaced(kCopyListing, "[^,^] |-> [#]", "[_,^] |-> [#]");
  return {
      // Two states that only lead to each other: the start reaches
      // neither, and the halting state only they lead to is no note.
      {"CycleTheStartNeverReaches",
       twoTapes(copyEndingIn("q1 ^,^ -> # CC end\nq2 a,^ -> # CC q3\n"
                             "q3 a,^ -> # CC q2\nq3 ^,^ -> # CC stop\n")),
       checked(cycleListing,
               {neverReached(5, "q0", "q2"), neverReached(6, "q0", "q3")},
               {haltsIn(4, "end")}),
       1},
      // q3 is reached only through the cycle of q1 and q2.
      {"StateReachedThroughACyclePasses",
       twoTapes("q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q2\n"
                "q2 b,^ -> \\0 RR q1\nq2 ^,^ -> # CC q3\n"
                "q3 ,^ -> # CC end\n"),
       checked("group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
               "group Sost Name : q1\nq1 [a,^] |-> [\\0] RR q2\n\n"
               "group Sost Name : q2\nq2 [b,^] |-> [\\0] RR q1\n"
               "q2 [^,^] |-> [#] CC q3\n\n"
               "group Sost Name : q3\nq3 [,^] |-> [#] CC end\n\n",
               {}, {haltsIn(5, "end")}),
       0},
      // Two letters dropped from a name of five.
      {"NextStateTwoSlipsAway", twoTapes(countRules),
       checked(countListing,
               {rulesWarning(3,
                             "the next state 'cnt' has no rules, so the "
                             "machine halts there; it is nearly the same as "
                             "the state 'count' (line 2), which has rules: "
                             "write 'count' to go on there, or choose a "
                             "halting name less like it.")},
               {haltsIn(3, "cnt"), haltsIn(4, "end")}),
       1},
      // The usual halting names are far from the states' names.
      {"HaltingNamesOfWordsPass",
       twoTapes("start #,# -> # RR scan\nscan a,^ -> \\0 RR scan\n"
                "scan b,^ -> \\0 RR check\nscan ^,^ -> # CC halt\n"
                "check a,^ -> # CC accept\ncheck b,^ -> # CC end\n"
                "check ^,^ -> # CC halt\n"),
       checked("group Sost Name : start\nstart [#,#] |-> [#] RR scan\n\n"
               "group Sost Name : scan\nscan [a,^] |-> [\\0] RR scan\n"
               "scan [b,^] |-> [\\0] RR check\nscan [^,^] |-> [#] CC halt\n\n"
               "group Sost Name : check\ncheck [a,^] |-> [#] CC accept\n"
               "check [b,^] |-> [#] CC end\ncheck [^,^] |-> [#] CC halt\n\n",
               {},
               {haltsIn(4, "halt"), haltsIn(5, "accept"), haltsIn(6, "end")}),
       0},
      // The moves word written twice: the second is taken for the next
      // state and the real one is skipped with the rest of the line.
      {"MovesWordAsTheNextState",
       twoTapes(replaced(countRules, "\\0 RR cnt", ", RC RC count")),
       checked(replaced(countListing, "[\\0] RR cnt", "[\\1] RC RC"),
               {rulesWarning(3,
                             "the next state 'RC' looks like a moves word; is "
                             "a word missing or doubled?")},
               {haltsIn(3, "RC"), haltsIn(4, "end")}),
       1},
      // In lower case too, 'c' among its letters.
      {"LowerCaseMovesWordAsTheNextState",
       twoTapes(replaced(countRules, "\\0 RR cnt", "\\0 RR rc")),
       checked(replaced(countListing, "[\\0] RR cnt", "[\\0] RR rc"),
               {rulesWarning(3,
                             "the next state 'rc' looks like a moves word; is "
                             "a word missing or doubled?")},
               {haltsIn(3, "rc"), haltsIn(4, "end")}),
       1},
      {"StateNamedLikeMovesWithRulesPasses",
       twoTapes("q0 #,# -> # RR RC\nRC a,^ -> \\0 RR RC\n"
                "RC b,^ -> \\0 RR RC\nRC ^,^ -> # CC end\n"),
       checked("group Sost Name : q0\nq0 [#,#] |-> [#] RR RC\n\n"
               "group Sost Name : RC\nRC [a,^] |-> [\\0] RR RC\n"
               "RC [b,^] |-> [\\0] RR RC\nRC [^,^] |-> [#] CC end\n\n",
               {}, {haltsIn(4, "end")}),
       0},
      // '_' for the blank: a note, since other inputs may hold it.
      {"SymbolNothingProvides", twoTapes(underscoreRules),
       checked(underscoreListing, {},
               {haltsIn(4, "end"),
                "rules.txt:4: note: '_' is read here but nothing writes it "
                "and no input holds it; the blank is '^'"}),
       0},
      {"SymbolTheTapesFileHoldsPasses", twoTapes(underscoreRules, "#ab_\n"),
       checked(underscoreListing, {}, {haltsIn(4, "end")}), 0},
      {"SymbolARuleWritesPasses",
       twoTapes(std::string(underscoreRules) + "q1 x,^ -> _ CC end\n"),
       checked(replaced(underscoreListing, "CC end\n\n",
                        "CC end\nq1 [x,^] |-> [_] CC end\n\n"),
               {},
               {haltsIn(4, "end"),
                "rules.txt:5: note: 'x' is read here but nothing writes "
                "it and no input holds it; the blank is '^'"}),
       0},
  };
}

std::vector<CheckCase> failureCases() {
  std::vector<File> inTaskDir = copyTaskFiles();
  for (File& file : inTaskDir) file.name = "task/" + file.name;
  const std::string badRule =
      "The rules file 'rules.txt', line 3, rule 'q1 ab,^ -> \\0 RR q1': the "
      "read sets 'ab,^' (word 2) must be one element per tape (2 tapes), "
      "separated by commas; several symbols go in braces, as {ab}.";
  std::vector<File> badRules = twoTapes(
      "q0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q1\nq1 ab,^ -> \\0 RR q1\n");
  return {
      // Where the failure comes from is said without --explain too.
      {"RuleThatDoesNotParse", badRules, failed(kCommas, badRule), 1},
      {"RuleThatDoesNotParseExplained",
       badRules,
       failed(kCommas, badRule),
       1,
       {"--explain", "--check"}},
      {"NoOptionFile",
       {},
       failed(kNoOptionFile,
              "The option file .\\work\\option.txt cannot be opened in the "
              "current directory (the task directory)."),
       1},
      {"NoTapesFile",
       taskFiles("rules.txt 1 missing.txt 1 out.txt 0\n", kCopyTapes,
                 kCopyRules),
       failed(
           kCannotOpen,
           "The tapes file 'missing.txt', item 3 of the task file, cannot be "
           "opened (missing, not readable, or a directory)."),
       1},
      {"CleanTaskInATaskDirectory",
       inTaskDir,
       checked(kCopyListing, {}, {haltsIn(5, "end")}),
       0,
       {"task", "--check"}},
      // Warnings in several files, found in another order than printed:
      // by file, then line; on one line, the byte order mark first.
      {"WarningsInOrder",
       twoTapes(kBom + std::string("q0 a,# -> # RR q1\nq1 a,^ -> \\0 RR q1\n"
                                   "q1 ^,^ -> # Cc end\nq2 , -> # CC end\n"),
                "#ab #b\n"),
       checked(
           "group Sost Name : " + std::string(kBom) + "q0\n" + kBom +
               "q0 [a,#] |-> [#] RR q1\n\ngroup Sost Name : q1\n"
               "q1 [a,^] |-> [\\0] RR q1\nq1 [^,^] |-> [#] Cc end\n\n"
               "group Sost Name : q2\nq2 [,] |-> [#] CC end\n\n",
           {"tapes.txt:1: warning: word 2, '#b', is ignored: the task file "
            "gives 1 input tape (item 2), one word each; remove the word, "
            "or raise the count.",
            std::string("rules.txt") + kBomWarning,
            rulesWarning(1, "no rule of the start state '" + std::string(kBom) +
                                "q0' accepts '#' on every tape, where every "
                                "head starts, so the first step fails: give "
                                "it a rule that reads '#', or an empty "
                                "element, on every tape."),
            rulesWarning(3,
                         "the moves 'Cc' (word 5) give 'c' for tape 1, "
                         "which is not L, R or C: the run fails when this "
                         "rule is taken; write one capital L, R or C per "
                         "tape."),
            neverReached(4, kBom + std::string("q0"), "q2")},
           {haltsIn(3, "end")}),
       1},
  };
}

INSTANTIATE_TEST_SUITE_P(Files, CheckTest, testing::ValuesIn(fileCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(TaskFile, CheckTest,
                         testing::ValuesIn(taskFileCases()), caseName);
INSTANTIATE_TEST_SUITE_P(RuleWords, CheckTest,
                         testing::ValuesIn(ruleWordCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Elements, CheckTest, testing::ValuesIn(elementCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Machines, CheckTest, testing::ValuesIn(machineCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(SilentMistakes, CheckTest,
                         testing::ValuesIn(silentMistakeCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Failures, CheckTest, testing::ValuesIn(failureCases()),
                         caseName);

struct Mistake {
  std::string name;
  std::vector<std::string> args;
  std::string line;  // after "multitape: "
};

void PrintTo(const Mistake& m, std::ostream* os) {
  *os << m.name;
}

class CheckUsageTest : public testing::TestWithParam<Mistake> {};

// --check runs nothing, so what only a run does cannot go with it.
TEST_P(CheckUsageTest, RefusedBeforeAnythingIsDone) {
  Sandbox sandbox;
  sandbox.write(copyTaskFiles());
  RunResult result = runCheck(sandbox, GetParam().args);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(2, result.exitStatus) << result;
  EXPECT_EQ("", result.out);
  std::string err = result.err;
  for (size_t at; (at = err.find("\r\n")) != std::string::npos;) {
    err.erase(at, 1);  // the Windows build's text mode
  }
  EXPECT_EQ("multitape: " + GetParam().line +
                "\nTry 'multitape --help' for more information.\n",
            err);
}

INSTANTIATE_TEST_SUITE_P(
    Check, CheckUsageTest,
    testing::Values(
        Mistake{"WithMaxSteps",
                {"--check", "--max-steps", "10"},
                "--check and --max-steps cannot be used together (--check "
                "does not run the machine)"},
        Mistake{"WithDelay",
                {"--delay=0", "--check"},
                "--check and --delay cannot be used together (--check does "
                "not run the machine)"},
        Mistake{"WithStats",
                {"--check", "--stats"},
                "--check and --stats cannot be used together (--check does "
                "not run the machine)"}),
    [](const testing::TestParamInfo<Mistake>& info) {
      return info.param.name;
    });

// The listing of an example as its transcript begins: every group, each
// followed by an empty line.
std::string listingOf(const std::string& transcript) {
  const std::string group = "group Sost Name : ";
  size_t end = 0;
  while (transcript.compare(end, group.size(), group) == 0) {
    end = transcript.find("\n\n", end) + 2;
  }
  return transcript.substr(0, end);
}

// A state of 1,002 rules after the start state's: each reads its own pair
// of symbols, but for rule `repeat` (counted from 1), which repeats rule 1.
const std::string kSymbols =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string thousandRules(int repeat) {
  const std::string& symbols = kSymbols;
  std::string rules = "q0 #,# -> # RR s\n";
  for (int i = 0; i < 1002; ++i) {
    int pair = i + 1 == repeat ? 0 : i;
    rules += std::string("s ") + symbols[pair / 62] + "," + symbols[pair % 62] +
             " -> \\0 RR s\n";
  }
  return rules;
}

// A rule is compared with the 1,000 rules before it: rule 1,001 of a state
// repeats rule 1 and is found hidden by it, one rule farther is not.
TEST(CheckHiddenRules, TheThousandRulesBeforeARuleAreCompared) {
  const std::string warning =
      "rules.txt:1002: warning: this rule of state 's' can never be taken: "
      "the rule on line 2, 's [a,a] |-> [\\0] RR s', comes before it and "
      "accepts all that it accepts; put the more special rule first, or "
      "remove one of them.\n1 warning\n";
  struct Window {
    int repeat;
    std::string after;  // what follows the listing
    int status;
  };
  for (const Window& window :
       {Window{1001, warning, 1}, Window{1002, "no warnings\n", 0}}) {
    SCOPED_TRACE(window.repeat);
    Sandbox sandbox;
    // The input holds every symbol read: no notes.
    sandbox.write(
        twoTapes(thousandRules(window.repeat), "#" + kSymbols + "\n"));
    RunResult result = runCheck(sandbox, {"--check"});
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(window.status, result.exitStatus) << result;
    const std::string last = " RR s\n\n" + window.after;
    ASSERT_GE(result.out.size(), last.size());
    EXPECT_EQ(last, result.out.substr(result.out.size() - last.size()));
  }
}

// Every example checks clean: its listing, notes only (each halts
// somewhere), then "no warnings", exit 0.
TEST(CheckExamples, EveryExampleChecksClean) {
  int checkedExamples = 0;
  for (const std::string& example : exampleNames()) {
    SCOPED_TRACE(example);
    Sandbox sandbox;
    sandbox.copyTree(exampleDir(example));
    std::string transcript = sandbox.read("expected/transcript.txt");
    RunOptions options;
    options.args = {"--check"};
    RunResult result = sandbox.run(options);
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(0, result.exitStatus) << result;
    std::string listing = listingOf(transcript);
    ASSERT_EQ(listing, result.out.substr(0, listing.size()));
    std::istringstream rest(result.out.substr(listing.size()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(rest, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("no warnings", lines.back());
    lines.pop_back();
    EXPECT_NE(std::string::npos,
              lines.back().find(": note: the machine halts in the state "));
    for (const std::string& line : lines) {
      EXPECT_EQ(0u, line.find("rules.txt:")) << line;
      EXPECT_NE(std::string::npos, line.find(": note: ")) << line;
    }
    ++checkedExamples;
  }
  EXPECT_EQ(7, checkedExamples);
}

}  // namespace
}  // namespace e2e
