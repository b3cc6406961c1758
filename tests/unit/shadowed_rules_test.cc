#include "machine/shadowed_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/token_reader.h"
#include "machine/rules_parser.h"
#include "unit_support.h"

namespace {

// The rules of one state q with T tapes and no work tapes, one per
// read-sets word.
struct State {
  State(int32_t tapes, const std::vector<std::string>& readSets)
      : table(tapes, 0) {
    std::string rules;
    for (const std::string& sets : readSets) {
      rules += "q " + sets + " -> - " + std::string(tapes, 'C') + " end\n";
    }
    unit::appendBytes(text, rules);
    TokenReader reader(text);
    parseRules(reader, table);
  }
  const StateGroup& group() const { return *table.groups[0]; }

  Text text;
  StateTable table;
};

struct Cover {
  int32_t tapes;
  std::string earlier;
  std::string later;
  bool covers;
};

// A rule is hidden when the earlier one's read set accepts, tape by tape,
// all that its own accepts.
TEST(ShadowedRulesTest, CoversTapeByTape) {
  const Cover cases[] = {
      {1, "a", "a", true},
      {1, "a", "b", false},
      {1, ",", "a", true},   // empty accepts every symbol
      {1, "{}", "a", true},  // so does an empty brace set
      {1, "a", ",", false},  // and only an empty set accepts them all
      {1, "{ab}", "a", true},
      {1, "{ab}", "{ba}", true},
      {1, "{ab}", "{abc}", false},
      {1, "a", "{aa}", true},  // a repeated symbol is still one symbol
      {1, "{abc}", ",", false},
      {2, "a,", "a,b", true},
      {2, "a,", "b,b", false},
      {2, ",b", "a,", false},  // the general rule's tape 1 is not covered
      {2, ",", "#,#", true},
      {2, "{#a},{#^}", "#,^", true},
      {2, "{#a},{#^}", "#,a", false},
      {3, ",,", "a,b,c", true},
      {3, "a,b,c", ",,", false},
  };
  for (const Cover& c : cases) {
    SCOPED_TRACE(std::to_string(c.tapes) + " tapes: " + c.earlier + " then " +
                 c.later);
    State state(c.tapes, {c.earlier, c.later});
    const StateGroup& group = state.group();
    EXPECT_EQ(c.covers,
              coversRule(*group.transitions[0], *group.transitions[1]));
    EXPECT_EQ(c.covers ? 0 : kNoRuleIndex, shadowingRule(group, 1));
  }
}

// The first earlier rule that covers is named; a general rule placed last
// hides nothing.
TEST(ShadowedRulesTest, NamesTheFirstHidingRule) {
  State state(2, {"a,b", "a,", ",", "a,b", "b,b"});
  const StateGroup& group = state.group();
  EXPECT_EQ(kNoRuleIndex, shadowingRule(group, 0));
  EXPECT_EQ(kNoRuleIndex, shadowingRule(group, 1));
  EXPECT_EQ(kNoRuleIndex, shadowingRule(group, 2));
  EXPECT_EQ(0, shadowingRule(group, 3));
  EXPECT_EQ(2, shadowingRule(group, 4));

  State special(2, {"a,b", "b,b", ","});
  EXPECT_EQ(kNoRuleIndex, shadowingRule(special.group(), 2));
}

// Rules of two tapes with read sets of one symbol each, all different, and
// the last one the same as the first: a rule that only the first hides.
std::vector<std::string> distinctThenFirstAgain(int32_t count) {
  const std::string symbols =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::vector<std::string> sets;
  for (int32_t i = 0; i < count - 1; ++i) {
    sets.push_back(std::string(1, symbols[i / symbols.size()]) + "," +
                   symbols[i % symbols.size()]);
  }
  sets.push_back(sets[0]);
  return sets;
}

// In a state of many rules a rule is compared with the kShadowWindow rules
// before it: a rule hidden only by one farther back is not found.
TEST(ShadowedRulesTest, ComparesWithTheRulesOfTheWindow) {
  State within(2, distinctThenFirstAgain(kShadowWindow + 1));
  EXPECT_EQ(0, shadowingRule(within.group(), kShadowWindow));
  for (int32_t t = 1; t < kShadowWindow; ++t) {
    ASSERT_EQ(kNoRuleIndex, shadowingRule(within.group(), t)) << t;
  }
  State beyond(2, distinctThenFirstAgain(kShadowWindow + 2));
  EXPECT_EQ(kNoRuleIndex, shadowingRule(beyond.group(), kShadowWindow + 1));
}

}  // namespace
