#include "app/batch/cases_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/task/task.h"

namespace {

// A case as one line of text: its line number, then the inputs, "=>" and
// what is expected (fail messages in brackets); a line that is not a case
// as its number and the mistake.
std::string describe(const Case& c) {
  std::string text = std::to_string(c.line) + ":";
  for (size_t i = 0; i < c.inputs.size(); ++i) {
    text += " " + std::string(c.inputs[i]);
  }
  if (c.expected == Expected::kReference) return text + " (reference)";
  text += " =>";
  switch (c.expected) {
    case Expected::kTapes:
      for (size_t i = 0; i < c.tapes.size(); ++i) {
        text += " " + std::string(c.tapes[i]);
      }
      break;
    case Expected::kHalt:
      text += " halt";
      break;
    case Expected::kFail:
      text += " fail[" + c.failMessage + "]";
      break;
    case Expected::kReference:
      break;
  }
  if (!c.haltState.empty()) text += " in[" + c.haltState + "]";
  return text;
}

std::vector<std::string> describe(const CasesFile& file) {
  std::vector<std::string> lines;
  for (const Case& c : file.cases) lines.push_back(describe(c));
  for (const CaseLineMistake& m : file.mistakes) {
    lines.push_back(std::to_string(m.line) + ": mistake: " + m.reason);
  }
  return lines;
}

struct CasesText {
  std::string name;
  std::string bytes;
  bool withReference;
  std::vector<std::string> cases;  // the cases, then the mistakes
};

void PrintTo(const CasesText& c, std::ostream* os) {
  *os << c.name;
}

class ReadCasesTest : public testing::TestWithParam<CasesText> {};

TEST_P(ReadCasesTest, ReadsEveryLine) {
  const CasesText& c = GetParam();
  EXPECT_EQ(c.cases, describe(readCases(c.bytes, c.withReference)));
}

INSTANTIATE_TEST_SUITE_P(
    CasesFile, ReadCasesTest,
    testing::Values(
        CasesText{"Empty", "", false, {}},
        CasesText{"CommentsAndBlankLines",
                  "\\ a comment\n  \t\r\n\n \\x => fail\n#a => #b\n\\",
                  false,
                  {"5: #a => #b"}},
        CasesText{
            "LastLineWithoutLineFeed", "#a => #b", false, {"1: #a => #b"}},
        CasesText{"BlanksAndCarriageReturns",
                  "\t#a \t=>\t#b\r\n",
                  false,
                  {"1: #a => #b"}},
        CasesText{"EveryKindOfExpectation",
                  "#a #b => #c *\n#a #b => halt\n#a #b => fail\n"
                  "#a #b => fail  owibka  sostoyaniya \t\r\n"
                  "#a #b => fail nelzia =) \n#a #b => failed x\n",
                  false,
                  {"1: #a #b => #c *", "2: #a #b => halt", "3: #a #b => fail[]",
                   "4: #a #b => fail[owibka  sostoyaniya]",
                   "5: #a #b => fail[nelzia =)]",
                   "6: mistake: expected work tape 1 does not begin with '#' "
                   "and is not '*'"}},
        // The state a halt enters, alone or after the work tapes.
        CasesText{"HaltState",
                  "#a => halt accept\n#a => #b halt done\n#a => * # halt\n"
                  "#a => halt\n#a => halt a b\n#a => #b halt x y\n"
                  "#a => #b Halt x\n",
                  false,
                  {"1: #a => halt in[accept]", "2: #a => #b in[done]",
                   "3: #a => * #", "4: #a => halt",
                   "5: mistake: more than one word after 'halt' (a state "
                   "name)",
                   "6: mistake: more than one word after 'halt' (a state "
                   "name)",
                   "7: mistake: expected work tape 2 does not begin with "
                   "'#' and is not '*'"}},
        // A word beginning with '\' after the first starts a note; a '\'
        // inside a word does not.
        CasesText{"NotesAfterTheCase",
                  "#a => #b \\ the successor\n#a => fail owibka \\ rejects\n"
                  "#a => halt done \\note\n#a\\b => #c\\d\\\n#a \\ => #b\n"
                  "#a => \\ nothing expected\n",
                  false,
                  {"1: #a => #b", "2: #a => fail[owibka]",
                   "3: #a => halt in[done]", "4: #a\\b => #c\\d\\", "6: #a =>",
                   "5: mistake: no '=>' after the input tapes"}},
        // With no work tapes nothing after "=>" means a halt; whether the
        // count fits is the task's question.
        CasesText{"TapeCountsAreNotRead",
                  "#a =>\n=> #x\n#a #b #c => #a #b\n",
                  false,
                  {"1: #a =>", "2: => #x", "3: #a #b #c => #a #b"}},
        // The first "=>" ends the inputs; later ones are tape words.
        CasesText{"Arrows",
                  "#a => => #b\n#a=> #b\n#a =>#b\n",
                  false,
                  {"1: mistake: expected work tape 1 does not begin with '#' "
                   "and is not '*'",
                   "2: mistake: no '=>' after the input tapes",
                   "3: mistake: no '=>' after the input tapes"}},
        CasesText{"InputWords",
                  "#a x => halt\nab => halt\n",
                  false,
                  {"1: mistake: input tape word 2 does not begin with '#'",
                   "2: mistake: input tape word 1 does not begin with '#'"}},
        // With a reference, input words alone are a case.
        CasesText{"InputsAloneWithAReference",
                  "#ab\n#a #b \\ two tapes\n#a => #b\n#a b\n",
                  true,
                  {"1: #ab (reference)", "2: #a #b (reference)", "3: #a => #b",
                   "4: mistake: input tape word 2 does not begin with '#'"}},
        // Every byte but the blanks belongs to a word.
        CasesText{"BytesInWords",
                  std::string("#\0\x01\xff => #\x0b\f #\x7f\n", 15),
                  false,
                  {std::string("1: #\0\x01\xff => #\x0b\f #\x7f", 17)}}),
    [](const testing::TestParamInfo<CasesText>& info) {
      return info.param.name;
    });

// Whether a case fits a task is its input words against the task's input
// tapes, and its expected work tapes against the task's work tapes.
TEST(CasesFile, CaseMismatch) {
  struct Row {
    const char* line;
    int32_t inputs;
    int32_t work;
    const char* mismatch;
  };
  for (const Row& row : std::vector<Row>{
           {"#a => #b", 1, 1, ""},
           {"#a => halt", 1, 3, ""},
           {"#a => fail", 1, 0, ""},
           {"#a =>", 1, 0, ""},
           {"#a =>", 1, 2,
            "0 work tape words after '=>', but the task has 2 work tapes"},
           {"#a => #b halt x", 1, 2,
            "1 work tape word after '=>', but the task has 2 work tapes"},
           {"#a #b => halt", 1, 1,
            "2 input tape words before '=>', but the task has 1 input tape"},
           {"=> #x", 1, 1,
            "0 input tape words before '=>', but the task has 1 input tape"},
           {"#a", 2, 1, "1 input tape word, but the task has 2 input tapes"},
       }) {
    CasesFile file = readCases(row.line, true);
    ASSERT_EQ(1u, file.cases.size()) << row.line;
    EXPECT_EQ(row.mismatch, caseMismatch(file.cases[0], row.inputs, row.work))
        << row.line;
  }
}

// No task has more than kMaxTapes tapes: a line with more input or work
// tape words is the cases file's mistake, however many words follow.
TEST(CasesFile, MoreWordsThanTapesIsAMistake) {
  auto words = [](int32_t n, const char* word) {
    std::string text;
    for (int32_t i = 0; i < n; ++i) text += std::string(word) + " ";
    return text;
  };
  struct Row {
    std::string line;
    const char* mistake;  // "" for a case
  };
  for (const Row& row : std::vector<Row>{
           {words(kMaxTapes, "#a") + "=> halt", ""},
           {words(kMaxTapes + 1, "#a") + "=> halt",
            "more than 16383 input tape words, the most tapes a task has"},
           {words(3 * kMaxTapes, "#a") + "=> " + words(kMaxTapes, "#b"),
            "more than 16383 input tape words, the most tapes a task has"},
           {"#a => " + words(kMaxTapes, "#b") + "halt done", ""},
           {"#a => " + words(kMaxTapes + 1, "#b"),
            "more than 16383 work tape words, the most tapes a task has"},
           {"#a => " + words(kMaxTapes + 1, "*") + "halt",
            "more than 16383 work tape words, the most tapes a task has"},
       }) {
    CasesFile file = readCases(row.line, false);
    if (*row.mistake == '\0') {
      ASSERT_EQ(1u, file.cases.size());
      EXPECT_EQ(size_t{kMaxTapes}, std::max(file.cases[0].inputs.size(),
                                            file.cases[0].tapes.size()));
    } else {
      ASSERT_EQ(1u, file.mistakes.size());
      EXPECT_EQ(row.mistake, file.mistakes[0].reason);
    }
  }
}

TEST(CasesFile, TapeMatchesWithoutTrailingBlanks) {
  struct Row {
    const char* expected;
    const char* cells;  // as the run leaves them, trailing blanks dropped
    bool matches;
  };
  for (const Row& row : std::vector<Row>{{"#ab", "#ab", true},
                                         {"#ab^^^", "#ab", true},
                                         {"#", "#", true},
                                         {"#^", "#", true},
                                         {"#a^b", "#a^b", true},
                                         {"#a^b", "#a", false},
                                         {"#ab", "#abc", false},
                                         {"#abc", "#ab", false},
                                         {"#AB", "#ab", false},
                                         {"*", "#anything", true},
                                         {"*", "", true}}) {
    EXPECT_EQ(row.matches, tapeMatches(row.expected, row.cells))
        << row.expected << " / " << row.cells;
  }
  EXPECT_EQ("#a^b", withoutTrailingBlanks("#a^b^^^^", 8));
  EXPECT_EQ("", withoutTrailingBlanks("^^", 2));
}

}  // namespace
