#include "app/batch/cases_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A case as one line of text: its line number, then the problem, or the
// inputs, "=>" and what is expected (fail messages quoted).
std::string describe(const Case& c) {
  std::string text = std::to_string(c.line) + ":";
  if (!c.problem.empty()) return text + " problem: " + c.problem;
  for (size_t i = 0; i < c.inputs.size(); ++i) {
    text += " " + std::string(c.inputs[i]);
  }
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
  }
  return text;
}

struct CasesText {
  std::string name;
  std::string bytes;
  int32_t inputs;
  int32_t work;
  std::vector<std::string> cases;
};

void PrintTo(const CasesText& c, std::ostream* os) {
  *os << c.name;
}

class ReadCasesTest : public testing::TestWithParam<CasesText> {};

TEST_P(ReadCasesTest, ReadsEveryLine) {
  const CasesText& c = GetParam();
  std::vector<std::string> got;
  for (const Case& one : readCases(c.bytes, c.inputs, c.work)) {
    got.push_back(describe(one));
  }
  EXPECT_EQ(c.cases, got);
}

INSTANTIATE_TEST_SUITE_P(
    CasesFile, ReadCasesTest,
    testing::Values(
        CasesText{"Empty", "", 1, 1, {}},
        CasesText{"CommentsAndBlankLines",
                  "\\ a comment\n  \t\r\n\n \\x => fail\n#a => #b\n\\",
                  1,
                  1,
                  {"5: #a => #b"}},
        CasesText{"LastLineWithoutLineFeed", "#a => #b", 1, 1, {"1: #a => #b"}},
        CasesText{"BlanksAndCarriageReturns",
                  "\t#a \t=>\t#b\r\n",
                  1,
                  1,
                  {"1: #a => #b"}},
        CasesText{"EveryKindOfExpectation",
                  "#a #b => #c *\n#a #b => halt\n#a #b => fail\n"
                  "#a #b => fail  owibka  sostoyaniya \t\r\n"
                  "#a #b => fail nelzia =) \n#a #b => failed x\n",
                  2,
                  2,
                  {"1: #a #b => #c *", "2: #a #b => halt", "3: #a #b => fail[]",
                   "4: #a #b => fail[owibka  sostoyaniya]",
                   "5: #a #b => fail[nelzia =)]",
                   "6: problem: expected work tape 1 does not begin with '#' "
                   "and is not '*'"}},
        // Without work tapes nothing after "=>" means a halt.
        CasesText{"NoWorkTapes",
                  "#a =>\n#a => #a\n#a => halt\n",
                  1,
                  0,
                  {"1: #a => halt",
                   "2: problem: 1 word after '=>', but the task has 0 work "
                   "tapes",
                   "3: #a => halt"}},
        CasesText{"NoInputTapes",
                  "=> #x\n#a => #x\n",
                  0,
                  1,
                  {"1: => #x",
                   "2: problem: 1 input tape word before '=>', but the task "
                   "has 0 input tapes"}},
        // The first "=>" ends the inputs; later ones are tape words.
        CasesText{"Arrows",
                  "#a => => #b\n#a=> #b\n#a =>#b\n",
                  1,
                  1,
                  {"1: problem: 2 words after '=>', but the task has 1 work "
                   "tape",
                   "2: problem: no '=>' after the input tapes",
                   "3: problem: no '=>' after the input tapes"}},
        CasesText{"InputWords",
                  "#a x => halt\n#a => halt\n#a #b #c => halt\n",
                  2,
                  1,
                  {"1: problem: input tape word 2 does not begin with '#'",
                   "2: problem: 1 input tape word before '=>', but the task "
                   "has 2 input tapes",
                   "3: problem: 3 input tape words before '=>', but the task "
                   "has 2 input tapes"}},
        CasesText{
            "ExpectedWords",
            "#a => #b\n#a => #b * #c\n#a =>\n#a => halt #b\n"
            "#a => * x\n#a => ** #b\n",
            1,
            2,
            {"1: problem: 1 word after '=>', but the task has 2 work "
             "tapes",
             "2: problem: 3 words after '=>', but the task has 2 work "
             "tapes",
             "3: problem: nothing after '=>'", "4: problem: words after 'halt'",
             "5: problem: expected work tape 2 does not begin with '#' "
             "and is not '*'",
             "6: problem: expected work tape 1 does not begin with '#' "
             "and is not '*'"}},
        // Every byte but the blanks belongs to a word.
        CasesText{"BytesInWords",
                  std::string("#\0\x01\xff => #\x0b\f #\x7f\n", 15),
                  1,
                  2,
                  {std::string("1: #\0\x01\xff => #\x0b\f #\x7f", 17)}}),
    [](const testing::TestParamInfo<CasesText>& info) {
      return info.param.name;
    });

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
