#include "machine/rules_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "foundation/token_reader.h"
#include "unit_support.h"

namespace {

using unit::str;

const std::string kCommas = "nt vtrno koli4estvo ','";
const std::string kCopyTape =
    "ne verno ukazan nomer lentu s kotoroy kopiruetsia simvol";
const std::string kMoveCount =
    "owibka pravil perehoda v sostoyanii(CRL - ne to coli4estvo), pri analize";

// A string of every byte of a literal, NUL bytes included.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// The listing of a table: per group its name line, one line per rule (name,
// blank, transition text) and an empty line.
std::string listingOf(const PtrList<StateGroup>& groups) {
  std::string out;
  for (int32_t g = 0; g < groups.count(); ++g) {
    const StateGroup& group = *groups[g];
    out += "group Sost Name : " + str(group.name) + "\n";
    for (int32_t t = 0; t < group.transitions.count(); ++t) {
      out +=
          str(group.name) + " " + str(group.transitions[t]->listingText) + "\n";
    }
    out += "\n";
  }
  return out;
}

// Parses rules with T tapes of which W are work tapes.
struct Parsed {
  Parsed(int32_t tapes, int32_t work, const std::string& rules)
      : table(tapes, work), groups(table.groups) {
    unit::appendBytes(text, rules);
    TokenReader reader(text);
    failure = unit::failureOf([&] { return parseRules(reader, table); });
  }
  // The failure message, or the listing when the parse succeeded.
  std::string result() const {
    return failure == "(no failure)" ? listingOf(groups) : failure;
  }
  Text text;
  StateTable table;
  PtrList<StateGroup>& groups;
  std::string failure;
};

struct Case {
  int32_t tapes;
  int32_t work;
  std::string rules;
  std::string expected;  // the listing, or the failure message
};

void checkCases(const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("T=" + std::to_string(c.tapes) +
                 " W=" + std::to_string(c.work) + " rules: " + c.rules);
    Parsed parsed(c.tapes, c.work, c.rules);
    EXPECT_EQ(c.expected, parsed.result());
  }
}

// One rule of q0 with T = 3, W = 2, as its listing.
std::string q0(const std::string& line) {
  return "group Sost Name : q0\nq0 " + line + "\n\n";
}

TEST(RulesParserTest, ReadSetWords) {
  const Case kCases[] = {
      {3, 2, "q0 a,b,c -> x,y RCL q1", q0("[a,b,c] |-> [x,y] RCL q1")},
      {3, 2, "q0 {01},,^ -> x,y RCL q1", q0("[01,,^] |-> [x,y] RCL q1")},
      {3, 2, "q0 ,, -> x,y RCL q1", q0("[,,] |-> [x,y] RCL q1")},
      {3, 2, "q0 {},{}, -> x,y RCL q1", q0("[,,] |-> [x,y] RCL q1")},
      {3, 2, "q0 a,b, -> x,y RCL q1", q0("[a,b,] |-> [x,y] RCL q1")},
      {3, 2, "q0 a,b,cxyz -> x,y RCL q1", q0("[a,b,c] |-> [x,y] RCL q1")},
      {3, 2, "q0 a,b,c,d -> x,y RCL q1", q0("[a,b,c] |-> [x,y] RCL q1")},
      {3, 2, "q0 {a{},b,c -> x,y RCL q1", q0("[a{,b,c] |-> [x,y] RCL q1")},
      {3, 2, "q0 },{},{aa} -> x,y RCL q1", q0("[},,aa] |-> [x,y] RCL q1")},
      {3, 2, "q0 a,b -> x,y RCL q1", kCommas},
      {3, 2, "q0 ab,c,d -> x,y RCL q1", kCommas},
      {3, 2, "q0 {a,b},c,d -> x,y RCL q1", kCommas},
      {3, 2, "q0 a,b,{c -> x,y RCL q1", kCommas},
      {3, 2, "q0 {ab -> x,y RCL q1", kCommas},
      {3, 2, "q0 a,{}x,c -> x,y RCL q1", kCommas},
  };
  checkCases(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(RulesParserTest, WriteWords) {
  const Case kCases[] = {
      {3, 2, "q0 ,, -> x,y RCL q1", q0("[,,] |-> [x,y] RCL q1")},
      {3, 2, "q0 ,, -> ,y RCL q1", q0("[,,] |-> [\\1,y] RCL q1")},
      {3, 2, "q0 ,, -> x, RCL q1", q0("[,,] |-> [x,\\2] RCL q1")},
      {3, 2, "q0 ,, -> , RCL q1", q0("[,,] |-> [\\1,\\2] RCL q1")},
      {3, 2, "q0 ,, -> \\0,\\1 RCL q1", q0("[,,] |-> [\\0,\\1] RCL q1")},
      {3, 2, "q0 ,, -> \\00,x RCL q1", q0("[,,] |-> [\\0,x] RCL q1")},
      {3, 2, "q0 ,, -> \\,x RCL q1", q0("[,,] |-> [\\0,x] RCL q1")},
      {3, 2, "q0 ,, -> x,yz RCL q1", q0("[,,] |-> [x,y] RCL q1")},
      {3, 2, "q0 ,, -> x,\\2,\\9 RCL q1", q0("[,,] |-> [x,\\2] RCL q1")},
      {3, 2, "q0 ,, -> \\x,y RCL q1", kCommas},
      {3, 2, "q0 ,, -> \\3,x RCL q1", kCopyTape},
      {3, 2, "q0 ,, -> x RCL q1", kCommas},
      {3, 2, "q0 ,, -> xy,z RCL q1", kCommas},
      // The tape number is checked before the comma after it.
      {3, 2, "q0 ,, -> \\3x,y RCL q1", kCopyTape},
      // A minus sign, or more digits than 32 bits hold, is refused too,
      // also where the number would wrap back into range.
      {3, 2, "q0 ,, -> \\-1,x RCL q1", kCopyTape},
      {3, 2, "q0 ,, -> \\-0,x RCL q1", kCopyTape},
      {3, 2, "q0 ,, -> \\-,x RCL q1", kCopyTape},
      {3, 2, "q0 ,, -> \\4294967297,x RCL q1", kCopyTape},
      {3, 2, "q0 ,, -> \\000000000000000000001,x RCL q1",
       q0("[,,] |-> [\\1,x] RCL q1")},
      {3, 2, "q0 ,, -> \\2147483648,x RCL q1", kCopyTape},
      {3, 2, "q0 ,, -> \\4294967295,x RCL q1", kCopyTape},
      {3, 2, "q0 ,, -> x,\\-2 RCL q1", kCopyTape},
  };
  checkCases(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(RulesParserTest, MovesWords) {
  const Case kCases[] = {
      {3, 2, "q0 ,, -> x,y RCL q1", q0("[,,] |-> [x,y] RCL q1")},
      {3, 2, "q0 ,, -> x,y rcl q1", q0("[,,] |-> [x,y] rcl q1")},
      {3, 2, "q0 ,, -> x,y RC q1", kMoveCount},
      {3, 2, "q0 ,, -> x,y RCLR q1", kMoveCount},
  };
  checkCases(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(RulesParserTest, TheListingLineOfStoredForms) {
  Parsed parsed(3, 2, "q0 a,,{01} -> \\0,x RCL q1");
  EXPECT_EQ("group Sost Name : q0\nq0 [a,,01] |-> [\\0,x] RCL q1\n\n",
            parsed.result());
}

TEST(RulesParserTest, EntriesAndNames) {
  const Case kCases[] = {
      {1, 1, "", ""},
      {1, 1, " \r\n\t\n", ""},
      {1, 1, "\\ only a comment\n\\\n   \\another", ""},
      // A comment skips its whole line, words that look like a rule
      // included.
      {1, 1, "\\ q9 # -> # R q9\nq0 # -> # R q1",
       "group Sost Name : q0\nq0 [#] |-> [#] R q1\n\n"},
      {1, 1, "\\\nq0 # -> # R q1\n\\ last line without line feed",
       "group Sost Name : q0\nq0 [#] |-> [#] R q1\n\n"},
      // A backslash word anywhere else is an ordinary word.
      {1, 1, "q0 # \\sep # R \\next",
       "group Sost Name : q0\nq0 [#] |-> [#] R \\next\n\n"},
      // Groups stand in order of first appearance; rules in file order.
      {1, 1, "q0 a -> # R q1\nq1 b -> # R q0\nq0 c -> # L q2\nq2 d -> # C q0",
       "group Sost Name : q0\nq0 [a] |-> [#] R q1\nq0 [c] |-> [#] L q2\n\n"
       "group Sost Name : q1\nq1 [b] |-> [#] R q0\n\n"
       "group Sost Name : q2\nq2 [d] |-> [#] C q0\n\n"},
      // Names are compared byte for byte.
      {1, 1, "q0 a -> # R q1\nQ0 b -> # R q1",
       "group Sost Name : q0\nq0 [a] |-> [#] R q1\n\n"
       "group Sost Name : Q0\nQ0 [b] |-> [#] R q1\n\n"},
      {1, 1, "q1 a -> # R q1\nq10 b -> # R q1\nq1 c -> # R q1",
       "group Sost Name : q1\nq1 [a] |-> [#] R q1\nq1 [c] |-> [#] R q1\n\n"
       "group Sost Name : q10\nq10 [b] |-> [#] R q1\n\n"},
      // The rest of the line after the sixth word is ignored.
      {1, 1, "q0 a -> # R q1 q5 , -> x,y\nq1 b -> # R q0",
       "group Sost Name : q0\nq0 [a] |-> [#] R q1\n\n"
       "group Sost Name : q1\nq1 [b] |-> [#] R q0\n\n"},
      // CR LF parses like LF.
      {1, 1, "\\ c\r\nq0 a -> # R q1 rest\r\nq1 b -> # R q0\r\n",
       "group Sost Name : q0\nq0 [a] |-> [#] R q1\n\n"
       "group Sost Name : q1\nq1 [b] |-> [#] R q0\n\n"},
      // A lone CR does not end a line: the skip goes on to the LF.
      {1, 1, "q0 a -> # R q1 junk\rq9 b -> # R q0\nq1 b -> # R q0",
       "group Sost Name : q0\nq0 [a] |-> [#] R q1\n\n"
       "group Sost Name : q1\nq1 [b] |-> [#] R q0\n\n"},
      // A rule may span lines.
      {1, 1, "q0\n#\n\n->\n#\nR\nq1\nq1 b -> # R q0",
       "group Sost Name : q0\nq0 [#] |-> [#] R q1\n\n"
       "group Sost Name : q1\nq1 [b] |-> [#] R q0\n\n"},
      // A line without the next state takes the first word of the next
      // line and skips the rest of that line.
      {1, 1, "q0 a -> # R\nq1 b -> # R q0\nq2 c -> # R q0",
       "group Sost Name : q0\nq0 [a] |-> [#] R q1\n\n"
       "group Sost Name : q2\nq2 [c] |-> [#] R q0\n\n"},
      // The text ends right after the moves word: an empty next state.
      {1, 1, "q0 a -> # R", "group Sost Name : q0\nq0 [a] |-> [#] R \n\n"},
      // The separator word is not examined.
      {1, 1, "q0 a => # R q1", "group Sost Name : q0\nq0 [a] |-> [#] R q1\n\n"},
      // A state word as the last word of the text.
      {2, 1, "q0 #,# -> # RR q1\nq5", kCommas},
      {1, 1, "q0 # -> # R q1\nq5", kMoveCount},
  };
  checkCases(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(RulesParserTest, ZeroWorkTapesReadsAndIgnoresTheWriteWord) {
  const Case kCases[] = {
      {1, 0, "q0 a -> zzz,\\9 R q1",
       "group Sost Name : q0\nq0 [a] |-> [] R q1\n\n"},
      {2, 0, "q0 a,b -> , RL q1",
       "group Sost Name : q0\nq0 [a,b] |-> [] RL q1\n\n"},
  };
  checkCases(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(RulesParserTest, ZeroTapes) {
  const Case kCases[] = {
      // The moves word must be empty, so only the end of the text fits.
      {0, 0, "q0 anything -> whatever",
       "group Sost Name : q0\nq0 [] |-> []  \n\n"},
      {0, 0, "q0 a -> b C q1", kMoveCount},
  };
  checkCases(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(RulesParserTest, NulBytesInWords) {
  // State names differing only after a NUL are different states.
  Parsed names(1, 1, bytes("q\0 a -> # R q\nq b -> # R q\0x"));
  ASSERT_EQ("(no failure)", names.failure);
  ASSERT_EQ(2, names.groups.count());
  EXPECT_EQ(std::string("q\0", 2), str(names.groups[0]->name));
  EXPECT_EQ("q", str(names.groups[1]->name));
  EXPECT_EQ(std::string("q\0x", 3),
            str(names.groups[1]->transitions[0]->nextStateName));

  // A NUL in braces is a member of the set; a NUL element on its own is an
  // empty element, for read sets and for writes alike.
  Parsed sets(2, 1, bytes("q0 {\0a},\0 -> \0 RR q1"));
  ASSERT_EQ("(no failure)", sets.failure);
  const Transition& rule = *sets.groups[0]->transitions[0];
  EXPECT_EQ(std::string("\0a", 2), unit::readSet(rule, 0));
  EXPECT_EQ("", unit::readSet(rule, 1));
  EXPECT_EQ("\\1", unit::writeText(rule, 0));
}

TEST(RulesParserTest, StoredShapeOfATransition) {
  Parsed parsed(3, 2, "q0 a,,{01} -> ,x RCL q1");
  ASSERT_EQ(1, parsed.groups.count());
  const StateGroup& group = *parsed.groups[0];
  EXPECT_EQ(3, group.tapeCount);
  EXPECT_EQ(2, group.workTapeCount);
  const Transition& rule = *group.transitions[0];
  ASSERT_EQ(3, rule.tapeCount);
  ASSERT_EQ(2, rule.workTapeCount);
  EXPECT_EQ("a", unit::readSet(rule, 0));
  EXPECT_EQ("", unit::readSet(rule, 1));
  EXPECT_EQ("01", unit::readSet(rule, 2));
  EXPECT_EQ("\\1", unit::writeText(rule, 0));
  EXPECT_EQ("x", unit::writeText(rule, 1));
  EXPECT_EQ("RCL", std::string(rule.moves(), 3));
  EXPECT_EQ("q1", str(rule.nextStateName));
}

TEST(RulesParserTest, FailingFirstRuleLeavesNoGroup) {
  Parsed parsed(3, 2, "q0 a,b -> x,y RCL q1");
  EXPECT_EQ(kCommas, parsed.failure);
  EXPECT_EQ(0, parsed.groups.count());
}

TEST(RulesParserTest, FailureKeepsWhatWasCompleted) {
  Parsed parsed(1, 1,
                "q0 a -> # R q1\n"
                "q1 b -> # R q0\n"
                "q0 c -> # RR q1\n"  // a failing rule of an existing group
                "q2 d -> # R q0\n");
  EXPECT_EQ(kMoveCount, parsed.failure);
  ASSERT_EQ(2, parsed.groups.count());
  EXPECT_EQ(1, parsed.groups[0]->transitions.count());
  EXPECT_EQ(1, parsed.groups[1]->transitions.count());

  Parsed newGroup(1, 1, "q0 a -> # R q1\nq1 b -> x RR q0\n");
  EXPECT_EQ(kMoveCount, newGroup.failure);
  ASSERT_EQ(1, newGroup.groups.count());
  EXPECT_EQ("q0", str(newGroup.groups[0]->name));
}

TEST(RulesParserTest, ParseStopsAtTheFirstFailure) {
  // The read-set failure of the first rule comes before the moves failure
  // of the same rule and before anything of the second rule.
  Parsed parsed(2, 1, "q0 a -> \\5 R q1\nq1 a,b -> \\9 RR q0");
  EXPECT_EQ(kCommas, parsed.failure);
  // Writes are checked before moves.
  Parsed writes(2, 1, "q0 a,b -> \\5 R q1");
  EXPECT_EQ(kCopyTape, writes.failure);
}

TEST(RulesParserTest, PrepareTableResolvesNextGroupsAndTexts) {
  Parsed parsed(2, 1,
                "q0 #,# -> # RR q1\n"
                "q1 a,^ -> \\0 RR q1\n"
                "q1 ^,^ -> # CC end\n");
  ASSERT_EQ("(no failure)", parsed.failure);
  prepareTable(parsed.table);
  const Transition& first = *parsed.groups[0]->transitions[0];
  const Transition& copy = *parsed.groups[1]->transitions[0];
  const Transition& last = *parsed.groups[1]->transitions[1];
  EXPECT_EQ(1, first.nextGroupIndex);
  EXPECT_EQ(1, copy.nextGroupIndex);
  EXPECT_EQ(kHalt, last.nextGroupIndex);
  EXPECT_EQ("[#,#] |-> [#] RR q1", str(first.listingText));
  EXPECT_EQ("[a,^] |-> [\\0] RR q1", str(copy.listingText));
  EXPECT_EQ(0, copy.writeAction(0));
}

// Each rule records the offset of its first word, wherever blanks,
// comments and line ends put it, also when its words run over lines.
TEST(RulesParserTest, EachRuleKnowsWhereItsFirstWordStands) {
  const std::string rules =
      "\\ comment q0 a -> # R q1\r\n"
      "  q0 a -> # R q1\r\n"
      "\n"
      "\tq1 b\n-> x\nR q0 \\ note q9 c -> # R q0\n"
      "q0 c -> # C end";
  Parsed parsed(1, 1, rules);
  ASSERT_EQ("(no failure)", parsed.failure);
  ASSERT_EQ(2, parsed.groups.count());
  const PtrList<Transition>& q0 = parsed.groups[0]->transitions;
  const PtrList<Transition>& q1 = parsed.groups[1]->transitions;
  ASSERT_EQ(2, q0.count());
  ASSERT_EQ(1, q1.count());
  EXPECT_EQ(rules.find("q0 a -> # R q1\r\n\n"),
            static_cast<size_t>(q0[0]->sourceAt));
  EXPECT_EQ(rules.find("q1 b"), static_cast<size_t>(q1[0]->sourceAt));
  EXPECT_EQ(rules.find("q0 c"), static_cast<size_t>(q0[1]->sourceAt));
}

struct PositionCase {
  const char* name;
  int32_t tapes;
  int32_t work;
  std::string rules;
  std::string failingRule;  // the text the failing rule begins with
  int32_t word;             // the failing word
};

void PrintTo(const PositionCase& c, std::ostream* os) {
  *os << c.name;
}

class ParsePositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(ParsePositionTest, NamesTheFailingRuleAndWord) {
  const PositionCase& c = GetParam();
  Text text;
  unit::appendBytes(text, c.rules);
  StateTable table(c.tapes, c.work);
  TokenReader reader(text);
  ParsePosition position;
  std::string failure =
      unit::failureOf([&] { return parseRules(reader, table, &position); });
  ASSERT_NE("(no failure)", failure);
  EXPECT_EQ(c.rules.rfind(c.failingRule), static_cast<size_t>(position.ruleAt));
  EXPECT_EQ(c.word, position.word);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ParsePositionTest,
    testing::Values(
        PositionCase{"ReadSets", 2, 1, "q0 #,# -> # RR q1\nq1 ab,^ -> x RR q1",
                     "q1 ab", 2},
        PositionCase{"Writes", 3, 2,
                     "q0 #,#,# -> x,y RRR q1\n q1 ,, -> xy RRR q1", "q1 ,,", 4},
        PositionCase{"CopyTape", 2, 1, "q0 #,# -> \\2 RR q1", "q0", 4},
        PositionCase{"Moves", 2, 1,
                     "q0 #,# -> # RR q1\n\\ q0\nq0 a,b -> # R q1", "q0 a,b", 5},
        // A rule of an existing group, after rules of another.
        PositionCase{"RuleOfAnEarlierState", 1, 1,
                     "q0 a -> # R q1\nq1 b -> # R q0\nq0 c -> # RR q1\n",
                     "q0 c", 5},
        PositionCase{"CutShortByTheEnd", 2, 1, "q0 #,# -> # RR q1\nq1", "q1",
                     2}),
    [](const testing::TestParamInfo<PositionCase>& info) {
      return std::string(info.param.name);
    });

TEST(RulesParserTest, PositionBeforeAnyRule) {
  Text text;
  unit::appendBytes(text, "\\ only a comment\n");
  StateTable table(1, 1);
  TokenReader reader(text);
  ParsePosition position;
  parseRules(reader, table, &position);
  EXPECT_EQ(-1, position.ruleAt);
}

struct TailCase {
  int32_t tapes;
  int32_t work;
  std::string rules;
  // Per unread tail: the rule's first words, the word (2 or 4), its tail.
  std::vector<std::tuple<std::string, int32_t, std::string>> tails;
};

// The bytes at the end of a read-sets or writes word that the parser passes
// over, and only those: each in its rule, in file order.
TEST(RulesParserTest, NotesTheUnreadTailsOfWords) {
  const TailCase cases[] = {
      {2, 1, "q0 a,b -> x RR q1", {}},
      {2, 1, "q0 a,b,c -> x RR q1", {{"q0", 2, ",c"}}},
      {2, 1, "q0 a,bc -> x RR q1", {{"q0", 2, "c"}}},
      {2, 1, "q0 a,{bc}d -> x RR q1", {{"q0", 2, "d"}}},
      {2, 1, "q0 a,, -> x RR q1", {{"q0", 2, ","}}},
      {1, 1, "q0 , -> , R q1", {{"q0", 2, ","}, {"q0", 4, ","}}},
      {1, 1, "q0 {} -> x R q1", {}},
      {2, 1, "q0 a,b -> xy RR q1", {{"q0", 4, "y"}}},
      {3, 2, "q0 a,b,c -> \\0,\\1y RRR q1", {{"q0", 4, "y"}}},
      {3, 2, "q0 a,b,c -> x,y,z RRR q1", {{"q0", 4, ",z"}}},
      {3, 2, "q0 a,b,c -> ,, RRR q1", {{"q0", 4, ","}}},
      {3, 2, "q0 a,b,c -> , RRR q1", {}},
      // No work tapes, no tapes: the word is passed over whole, as meant.
      {1, 0, "q0 a -> - R q1", {}},
      {0, 0, "q0 - -> -", {}},
      {2,
       1,
       "q0 #,# -> # RR q1\nq1 a,^x -> \\0 RR q1\nq1 b,^ -> \\0,x RR q1\n",
       {{"q1 a", 2, "x"}, {"q1 b", 4, ",x"}}},
  };
  for (const TailCase& c : cases) {
    SCOPED_TRACE(c.rules);
    Text text;
    unit::appendBytes(text, c.rules);
    StateTable table(c.tapes, c.work);
    TokenReader reader(text);
    std::vector<UnreadTail> unread;
    parseRules(reader, table, nullptr, &unread);
    ASSERT_EQ(c.tails.size(), unread.size());
    for (size_t i = 0; i < unread.size(); ++i) {
      const std::string& rule = std::get<0>(c.tails[i]);
      EXPECT_EQ(c.rules.find(rule), static_cast<size_t>(unread[i].ruleAt));
      EXPECT_EQ(std::get<1>(c.tails[i]), unread[i].word);
      // The tail ends the word: the next blank or the end follows it.
      size_t start = static_cast<size_t>(unread[i].ruleAt);
      for (int32_t w = 1; w < unread[i].word; ++w) {
        start = c.rules.find(' ', start) + 1;
      }
      size_t end = c.rules.find_first_of(" \n", start);
      std::string word = c.rules.substr(start, end - start);
      EXPECT_EQ(
          std::get<2>(c.tails[i]),
          word.substr(word.size() - static_cast<size_t>(unread[i].length)));
    }
  }
}

// One state of 25,000 rules and 1,000 states of one rule: every list shows
// the counts and capacities of its fixed steps (a state's list starts with
// room for one rule, then 102, 203, ...), the rules in file order.
TEST(RulesParserTest, LongListsKeepTheirCountsAndOrder) {
  std::string rules;
  for (int i = 0; i < 25000; ++i)
    rules += "big a -> x R s" + std::to_string(i) + "\n";
  for (int i = 0; i < 1000; ++i)
    rules += "s" + std::to_string(i) + " , -> x C big\n";
  Parsed parsed(1, 1, rules);
  ASSERT_EQ("(no failure)", parsed.failure);
  ASSERT_EQ(1001, parsed.groups.count());
  EXPECT_EQ(1010, parsed.groups.capacity());
  const PtrList<Transition>& big = parsed.groups[0]->transitions;
  ASSERT_EQ(25000, big.count());
  EXPECT_EQ(1 + 248 * 101, big.capacity());
  for (int32_t t = 0; t < big.count(); ++t) {
    ASSERT_EQ("s" + std::to_string(t), str(big[t]->nextStateName)) << t;
  }
  for (int32_t g = 1; g < parsed.groups.count(); ++g) {
    const PtrList<Transition>& one = parsed.groups[g]->transitions;
    ASSERT_EQ(1, one.count());
    ASSERT_EQ(1, one.capacity());
    ASSERT_EQ(1, one.storage());
    ASSERT_EQ("s" + std::to_string(g - 1), str(parsed.groups[g]->name));
  }
}

}  // namespace
