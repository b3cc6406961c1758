// Task loading through the real binary: the option file, the task file and
// the tapes file, and every way they can be wrong.
#include <gtest/gtest.h>

#include "case.h"
#include "task.h"

namespace e2e {
namespace {

const char kNoRules[] = "";

// A task that loads, has no rules and so ends at once with the prompt.
std::vector<File> emptyTask(const std::string& task,
                            const std::string& tapes = "") {
  return taskFiles(task, tapes, kNoRules);
}

// The option file names the task file; the task file holds six items.
std::vector<Case> optionAndTaskFileCases() {
  return {
      {"NoOptionFile", {}, "", failure(kNoOptionFile), 1, std::nullopt},
      {"OptionFileIsEmpty",
       {{"work/option.txt", ""}, {"task.txt", kCopyTask}},
       "",
       failure(kNoTaskFile),
       1,
       std::nullopt},
      {"OptionFileHoldsOnlyBlanks",
       {{"work/option.txt", " \t\r\n \n"}, {"task.txt", kCopyTask}},
       "",
       failure(kNoTaskFile),
       1,
       std::nullopt},
      {"OptionFileNamesMissingTaskFile",
       {{"work/option.txt", "nosuch.txt"}},
       "",
       failure(kNoTaskFile),
       1,
       std::nullopt},
      {"OptionFileWordsAfterTheFirstAreIgnored",
       {{"work/option.txt", "task.txt other.txt words\n"},
        {"task.txt", kCopyTask},
        {"tapes.txt", kCopyTapes},
        {"rules.txt", kCopyRules}},
       "",
       copyTranscript(),
       0,
       kCopyOutput},
      {"TaskFileIsEmpty", taskFiles("", kCopyTapes, kCopyRules), "",
       failure(kCannotOpen), 1, std::nullopt},
      {"TaskFileHoldsOnlyTheRulesName",
       taskFiles("rules.txt\n", kCopyTapes, kCopyRules), "",
       failure(kCannotOpen), 1, std::nullopt},
      // The output name is empty: the run ends, then the write fails.
      {"TaskFileEndsBeforeTheOutputName",
       taskFiles("rules.txt 1 tapes.txt 1", kCopyTapes, kCopyRules), "",
       copyRun() + failure(kCannotWrite), 1, std::nullopt},
      {"TaskItemsOnSixLines",
       taskFiles("rules.txt\n1\ntapes.txt\n1\nout.txt\n0\n", kCopyTapes,
                 kCopyRules),
       "", copyTranscript(), 0, kCopyOutput},
      {"TaskItemsSeparatedByTabsAndBlankLines",
       taskFiles("\n\trules.txt\t1\n\n tapes.txt 1\t\tout.txt\n\n0", "#ab",
                 kCopyRules),
       "", copyTranscript(), 0, kCopyOutput},
      {"EveryFileWithCrLf",
       {{"work/option.txt", "task.txt\r\n"},
        {"task.txt", withCrLf(kCopyTask)},
        {"tapes.txt", withCrLf(kCopyTapes)},
        {"rules.txt", withCrLf(kCopyRules)}},
       "",
       copyTranscript(),
       0,
       kCopyOutput},
      {"NamesWithBackslashDirectories",
       {{"work/option.txt", R"(.\sub\task.txt)"},
        {"sub/task.txt",
         R"(.\sub\rules.txt 1 sub\in\tapes.txt 1 .\sub\out.txt 0)"},
        {"sub/in/tapes.txt", kCopyTapes},
        {"sub/rules.txt", kCopyRules}},
       "",
       copyTranscript(),
       0,
       kCopyOutput,
       "sub/out.txt"},
      // Names are relative to the current directory, not to the file that
      // names them: sub\task.txt names the rules.txt beside work, not the
      // one beside itself.
      {"NamesAreRelativeToTheCurrentDirectory",
       {{"work/option.txt", R"(sub\task.txt)"},
        {"sub/task.txt", kCopyTask},
        {"sub/tapes.txt", "#zz"},
        {"sub/rules.txt", "q0 #,# -> # LL q1\n"},
        {"tapes.txt", kCopyTapes},
        {"rules.txt", kCopyRules}},
       "",
       copyTranscript(),
       0,
       kCopyOutput},
  };
}

// The tapes file: one word per input tape, each starting with '#'.
std::vector<Case> tapesFileCases() {
  return {
      {"TapesFileMissing",
       {{"work/option.txt", "task.txt"},
        {"task.txt", kCopyTask},
        {"rules.txt", kCopyRules}},
       "",
       failure(kCannotOpen),
       1,
       std::nullopt},
      {"TapesFileMissingWithoutInputTapes",
       {{"work/option.txt", "task.txt"},
        {"task.txt", "rules.txt 0 tapes.txt 1 out.txt 0"},
        {"rules.txt", kNoRules}},
       "",
       failure(kCannotOpen),
       1,
       std::nullopt},
      {"TapesNameWithSlash",
       {{"work/option.txt", "task.txt"},
        {"task.txt", "rules.txt 1 sub/tapes.txt 1 out.txt 0"},
        {"sub/tapes.txt", kCopyTapes},
        {"rules.txt", kCopyRules}},
       "",
       kRefused + failure(kCannotOpen),
       1,
       std::nullopt},
      {"TapeNotStartingWithHash", taskFiles(kCopyTask, "ab#", kCopyRules), "",
       failure(kTapeStart), 1, std::nullopt},
      {"SecondTapeNotStartingWithHash",
       taskFiles("rules.txt 2 tapes.txt 1 out.txt 0", "#ab x#", kCopyRules), "",
       failure(kTapeStart), 1, std::nullopt},
      {"FewerTapeWordsThanInputTapes",
       taskFiles("rules.txt 2 tapes.txt 1 out.txt 0", "#ab", kCopyRules), "",
       failure(kTapeStart), 1, std::nullopt},
      {"EmptyTapesFileWithOneInputTape",
       taskFiles("rules.txt 1 tapes.txt 1 out.txt 0", "", kCopyRules), "",
       failure(kTapeStart), 1, std::nullopt},
      // Two input tapes on one line; the one-cell tape grows to five cells
      // when its head moves right.
      {"TwoTapesOnOneLine",
       taskFiles("rules.txt 2 tapes.txt 1 out.txt 0", "#ab #",
                 "q0 #,#,# -> # RRR q1\nq1 a,^,^ -> \\0 CCC end\n"),
       "",
       "group Sost Name : q0\nq0 [#,#,#] |-> [#] RRR q1\n\n"
       "group Sost Name : q1\nq1 [a,^,^] |-> [\\0] CCC end\n\n"
       "q0[#,#,#] |-> [#] RRR q1\n#ab\n#\n#^^^^\n"
       "q1[a,^,^] |-> [\\0] CCC end\n#ab\n#^^^^\n#^^^^" +
           std::string(kEnd) + kPrompt,
       0, "#a^^^\n"},
      {"WordsAfterTheLastTapeAreIgnored",
       taskFiles(kCopyTask, "#ab no-hash-here", kCopyRules), "",
       copyTranscript(), 0, kCopyOutput},
  };
}

// The input and work tape counts and their limits.
std::vector<Case> countCases() {
  const std::string tapeCount = failure(kTapeCount);
  return {
      {"NegativeInputCount", emptyTask("rules.txt -1 tapes.txt 1 out.txt 0"),
       "", tapeCount, 1, std::nullopt},
      {"NegativeWorkCount", emptyTask("rules.txt 0 tapes.txt -1 out.txt 0"), "",
       tapeCount, 1, std::nullopt},
      // -1 + 2 is a fine total, but the input count itself is negative.
      {"NegativeInputCountWithPositiveTotal",
       emptyTask("rules.txt -1 tapes.txt 2 out.txt 0"), "", tapeCount, 1,
       std::nullopt},
      {"TotalOneAboveTheLimit",
       emptyTask("rules.txt 1 tapes.txt 16383 out.txt 0", "#"), "", tapeCount,
       1, std::nullopt},
      {"InputCountAboveTheLimit",
       emptyTask("rules.txt 16384 tapes.txt 0 out.txt 0"), "", tapeCount, 1,
       std::nullopt},
      // In 32 bits the sum wraps to -2.
      {"TotalThatWouldWrap",
       emptyTask("rules.txt 2147483647 tapes.txt 2147483647 out.txt 0"), "",
       tapeCount, 1, std::nullopt},
      // The counts are checked before the tapes file is opened.
      {"CountsCheckedBeforeTheTapesFile",
       {{"work/option.txt", "task.txt"},
        {"task.txt", "rules.txt -3 tapes.txt 1 out.txt 0"},
        {"rules.txt", kNoRules}},
       "",
       tapeCount,
       1,
       std::nullopt},
      {"ExactlyTheLimit", emptyTask("rules.txt 0 tapes.txt 16383 out.txt 0"),
       "", kPrompt, 0, std::nullopt},
      // "two" reads as the count 0 and is not consumed: it becomes the tapes
      // file name, "tapes.txt" the output name and 1 the delay.
      {"CountThatIsAWordShiftsTheNames",
       emptyTask("rules.txt two tapes.txt 1 out.txt 0"), "",
       failure(kCannotOpen), 1, std::nullopt},
      {"CountThatIsAWordWithTheShiftedNamesPresent",
       {{"work/option.txt", "task.txt"},
        {"task.txt", "rules.txt two tapes.txt 1 out.txt 0"},
        {"two", ""},
        {"tapes.txt", "#old"},
        {"rules.txt", "q0 r s w"}},
       "",
       "group Sost Name : q0\nq0 [] |-> []  \n\nq0[] |-> []  " +
           std::string(kEnd) + kPrompt,
       0,
       "",
       "tapes.txt"},
  };
}

// Each refused character in each name that is read, and in the output
// name. The file of that name exists, so only the refusal can fail it.
std::vector<Case> refusedCharacterCases() {
  std::vector<Case> cases;
  const std::string names[] = {"Slash",    "Asterisk",    "Question", "Quote",
                               "LessThan", "GreaterThan", "Bar"};
  for (int i = 0; i < 7; ++i) {
    std::string c(1, kRefused[i]);
    std::string task = "ta" + c + "sk.txt";
    std::string tapes = "ta" + c + "pes.txt";
    std::string rules = "ru" + c + "les.txt";
    std::string output = "ou" + c + "t.txt";
    Case inTask{"TaskName" + names[i],
                {{"work/option.txt", task}, {task, kCopyTask}},
                "",
                kRefused + failure(kNoTaskFile),
                1,
                std::nullopt};
    Case inTapes{
        "TapesName" + names[i],
        taskFiles(taskLine("rules.txt", "1", tapes, "1", "out.txt", "0"),
                  kCopyTapes, kCopyRules),
        "",
        kRefused + failure(kCannotOpen),
        1,
        std::nullopt};
    inTapes.files.push_back({tapes, kCopyTapes});
    Case inRules{
        "RulesName" + names[i],
        taskFiles(taskLine(rules, "1", "tapes.txt", "1", "out.txt", "0"),
                  kCopyTapes, kCopyRules),
        "",
        kRefused + failure(kCannotOpen),
        1,
        std::nullopt};
    inRules.files.push_back({rules, kCopyRules});
    // The write prints no refused characters; the place exists (for the
    // slash: the directory "ou"), so only the refusal keeps it unwritten.
    Case inOutput{"OutputName" + names[i],
                  copyTaskWritingTo(output),
                  "",
                  copyRun() + failure(kCannotWrite),
                  1,
                  std::nullopt,
                  output};
    if (kRefused[i] == '/') inOutput.files.push_back({"ou/keep", ""});
    cases.insert(cases.end(), {inTask, inTapes, inRules, inOutput});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(OptionAndTaskFile, CaseTest,
                         testing::ValuesIn(optionAndTaskFileCases()), caseName);
INSTANTIATE_TEST_SUITE_P(TapesFile, CaseTest,
                         testing::ValuesIn(tapesFileCases()), caseName);
INSTANTIATE_TEST_SUITE_P(TapeCounts, CaseTest, testing::ValuesIn(countCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(RefusedCharacter, CaseTest,
                         testing::ValuesIn(refusedCharacterCases()), caseName);

}  // namespace
}  // namespace e2e
