#include "machine/near_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/token_reader.h"
#include "machine/rules_parser.h"
#include "unit_support.h"

namespace {

struct Distance {
  std::string a;
  std::string b;
  int32_t distance;
};

TEST(NearNamesTest, DistanceOfTwoNames) {
  const Distance cases[] = {
      {"scan", "scan", 0},
      {"end", "End", 0},  // letter case only
      {"END", "end", 0},
      {"scan", "sacn", 1},  // two neighbours swapped
      {"scan", "scna", 1},
      {"scan", "snac", 2},  // two apart swapped: two changes
      {"scan", "scam", 1},  // changed
      {"scan", "Scam", 1},  // changed, and letter case
      {"scan", "scn", 1},   // removed
      {"scan", "sca", 1},
      {"scan", "can", 1},
      {"scan", "scann", 1},  // inserted
      {"scan", "xscan", 1},
      {"scan", "sc4n1", 2},
      {"scan", "scanned", 2},
      {"ab", "ba", 1},
      {"abc", "bca", 2},
      {"q1", "ql", 1},
      {"q1", "q10", 1},
      {"done", "ones", 2},  // one removed and one added: two apart
      {"a", "", 1},
      {"", "", 0},
      {"ab", "", 2},
      {"[", "{", 1},                // only the letters A to Z have a case
      {"\xC3\x84", "\xC3\xA4", 1},  // nor has UTF-8 text here: one byte
      {std::string("a\0b", 3), "ab", 1},
  };
  for (const Distance& c : cases) {
    SCOPED_TRACE("'" + c.a + "' and '" + c.b + "'");
    Text a;
    Text b;
    unit::appendBytes(a, c.a);
    unit::appendBytes(b, c.b);
    EXPECT_EQ(c.distance, nameDistance(a, b));
    EXPECT_EQ(c.distance, nameDistance(b, a));
  }
}

// A table whose states are the given names, in order.
struct States {
  explicit States(const std::vector<std::string>& names) : table(1, 0) {
    std::string rules;
    for (const std::string& name : names) rules += name + " , -> - C end\n";
    unit::appendBytes(text, rules);
    TokenReader reader(text);
    parseRules(reader, table);
  }
  Text text;
  StateTable table;
};

struct Lookup {
  std::vector<std::string> states;
  std::string name;
  std::vector<std::string> found;
};

std::vector<std::string> foundNames(const States& states, const Text& name) {
  NearNames near(states.table.groups);
  std::vector<std::string> names;
  for (int32_t g : near.find(name)) {
    names.push_back(unit::str(states.table.groups[g]->name));
  }
  return names;
}

TEST(NearNamesTest, FindsTheNearestStateName) {
  const Lookup cases[] = {
      {{"q0", "scan", "back"}, "sacn", {"scan"}},
      {{"q0", "scan", "back"}, "done", {}},
      {{"q0", "End"}, "end", {"End"}},
      {{"q0", "q1"}, "ql", {"q0", "q1"}},  // in the groups' order
      {{"q0", "q1"}, "Q1", {"q1", "q0"}},  // letter case only first
      {{"q1", "ql", "QL"}, "Ql", {"ql", "QL", "q1"}},
      {{"copy", "left"}, "copyy", {"copy"}},
      {{"copy", "left"}, "cpy", {"copy"}},
      {{"copy", "left"}, "lefty", {"left"}},
      {{"copy", "left"}, "feft", {"left"}},
      {{"copy", "left"}, "elft", {"left"}},
      {{"copy", "left"}, "cops", {"copy"}},
      {{"copy", "left"}, "lift", {"left"}},
      {{"copy", "left"}, "ycop", {}},
      {{"copy", "left"}, "opyc", {}},
      {{"aa", "a"}, "aaa", {"aa"}},  // found through two variants, once
      {{"a", "bb"}, "", {"a"}},
      {{"a", "bb"}, "b", {"a", "bb"}},
      {{"ab", "cd"}, "x", {}},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    States states(c.states);
    Text name;
    unit::appendBytes(name, c.name);
    EXPECT_EQ(c.found, foundNames(states, name));
  }
}

// Among many states, each look-up finds every near name and no other: the
// index must not lose a state to a variant that many names share.
TEST(NearNamesTest, ManyStatesSharingVariants) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < 3000; ++i) names.push_back("s" + std::to_string(i));
  States states(names);
  const Lookup cases[] = {
      {{}, "s2999x", {"s2999"}},
      {{},
       "s29x9",
       {"s299", "s2909", "s2919", "s2929", "s2939", "s2949", "s2959", "s2969",
        "s2979", "s2989", "s2999"}},
      {{}, "S1", {"s1",  "s0",  "s2",  "s3",  "s4",  "s5",  "s6",
                  "s7",  "s8",  "s9",  "s10", "s11", "s12", "s13",
                  "s14", "s15", "s16", "s17", "s18", "s19", "s21",
                  "s31", "s41", "s51", "s61", "s71", "s81", "s91"}},
      {{}, "x2999", {"s2999"}},
      {{}, "2s", {"s2"}},
      {{}, "t29999", {}},
      {{}, "s30000", {}},
      {{}, "s3000", {"s300", "s1000", "s2000"}},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    Text name;
    unit::appendBytes(name, c.name);
    EXPECT_EQ(c.found, foundNames(states, name));
  }
}

// Names of one repeated letter: each of their variants without one
// character is the same, so a state is indexed and compared once per
// distinct variant. Near and far names of such states are still told apart.
TEST(NearNamesTest, NamesOfOneRepeatedLetter) {
  const std::string a(20000, 'a');
  States states({a, std::string(19000, 'a') + "b", a + "bb"});
  const Lookup cases[] = {
      {{}, a.substr(1), {a}},
      {{}, a + "a", {a}},
      {{}, a + "b", {a, a + "bb"}},
      {{}, std::string(19000, 'a') + "c", {std::string(19000, 'a') + "b"}},
      {{}, a.substr(2), {}},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE(std::to_string(c.name.size()) + " bytes");
    Text name;
    unit::appendBytes(name, c.name);
    EXPECT_EQ(c.found, foundNames(states, name));
  }
}

// A name asked for again gets the same answer, also after other names.
TEST(NearNamesTest, RepeatedLookUpsAgree) {
  States states({"scan", "sacn", "back", "bakc"});
  NearNames near(states.table.groups);
  Text scn, bak;
  unit::appendBytes(scn, "scn");
  unit::appendBytes(bak, "bak");
  const std::vector<int32_t> first = near.find(scn);
  EXPECT_EQ((std::vector<int32_t>{0, 1}), first);
  EXPECT_EQ((std::vector<int32_t>{2, 3}), near.find(bak));
  EXPECT_EQ(first, near.find(scn));
  EXPECT_EQ((std::vector<int32_t>{2, 3}), near.find(bak));
}

}  // namespace
