#include "machine/two_edit_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/token_reader.h"
#include "machine/rules_parser.h"
#include "unit_support.h"

namespace {

int32_t slips(const std::string& a, const std::string& b) {
  Text x;
  Text y;
  unit::appendBytes(x, a);
  unit::appendBytes(y, b);
  return slipsUpToThree(x, y);
}

struct Slips {
  std::string a;
  std::string b;
  int32_t slips;
};

TEST(TwoEditNamesTest, SlipsBetweenTwoNames) {
  const Slips cases[] = {
      {"count", "count", 0},
      {"Count", "cOUNT", 0},  // letter case only
      {"count", "cont", 1},
      {"count", "cnt", 2},      // two removed
      {"count", "counter", 2},  // two added
      {"count", "cuont", 1},    // swapped
      {"count", "cuotn", 2},    // swapped twice
      {"count", "coumd", 2},    // changed twice
      {"count", "ocunt", 1},
      {"count", "ocnut", 2},
      {"count", "xcoun", 2},   // one added, one removed
      {"count", "coutn1", 2},  // swapped and added
      {"count", "cnoutx", 3},
      {"count", "tnuoc", 3},
      {"count", "c", 3},  // four removed
      {"count", "countless", 3},
      {"abc", "ca", 3},  // a swapped pair is not changed again
      {"", "", 0},
      {"", "ab", 2},
      {"", "abc", 3},
      {std::string("a\0b", 3), "ab", 1},
      {"[", "{", 1},  // only A to Z have a case
  };
  for (const Slips& c : cases) {
    SCOPED_TRACE("'" + c.a + "' and '" + c.b + "'");
    EXPECT_EQ(c.slips, slips(c.a, c.b));
    EXPECT_EQ(c.slips, slips(c.b, c.a));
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

std::vector<std::string> foundNames(const States& states,
                                    const std::string& name) {
  TwoEditNames index(states.table.groups);
  Text asked;
  unit::appendBytes(asked, name);
  std::vector<std::string> names;
  for (int32_t g : index.find(asked)) {
    names.push_back(unit::str(states.table.groups[g]->name));
  }
  return names;
}

struct Lookup {
  std::vector<std::string> states;
  std::string name;
  std::vector<std::string> found;
};

TEST(TwoEditNamesTest, FindsNamesTwoSlipsAway) {
  const Lookup cases[] = {
      {{"q0", "count", "scan"}, "cnt", {"count"}},
      {{"q0", "count", "scan"}, "cont", {}},  // one slip: not here
      {{"q0", "count", "scan"}, "COUNT", {}},
      {{"count", "mount", "cant"}, "cnut", {"count"}},
      {{"count", "counts", "scount"}, "ount", {"counts", "scount"}},
      {{"compare", "carry"}, "comprae1", {"compare"}},
      // Swaps over the places where a name is cut.
      {{"abcdefghij"}, "acbdefhgij", {"abcdefghij"}},
      {{"abcdefghij"}, "acbdegfhij", {"abcdefghij"}},
      // Below five characters two slips do not count.
      {{"q0", "q1", "end"}, "halt", {}},
      {{"scan", "back"}, "sacnx", {"scan"}},
      {{"scan", "back"}, "sacnk", {"scan", "back"}},
      {{"scan", "back"}, "scanner", {}},
      {{"scan", "back"}, "scan12", {"scan"}},
      {{"ab"}, "abxyz", {}},
      {{"abc"}, "abxyc", {"abc"}},
      {{"abcd"}, "xabcy", {"abcd"}},
      {{"halt", "accept", "reject"}, "except", {"accept"}},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    EXPECT_EQ(c.found, foundNames(States(c.states), c.name));
  }
}

// The slips by the definition, over the whole table: no band, no parts.
int32_t slipsByDefinition(const std::string& a, const std::string& b) {
  auto fold = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  size_t n = a.size();
  size_t m = b.size();
  std::vector<std::vector<int32_t>> d(n + 1, std::vector<int32_t>(m + 1));
  for (size_t i = 0; i <= n; ++i) {
    for (size_t j = 0; j <= m; ++j) {
      if (i == 0 || j == 0) {
        d[i][j] = static_cast<int32_t>(i + j);
        continue;
      }
      bool same = fold(a[i - 1]) == fold(b[j - 1]);
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && fold(a[i - 1]) == fold(b[j - 2]) &&
          fold(a[i - 2]) == fold(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return std::min(d[n][m], 3);
}

// Random names of a few letters, much alike: every look-up finds exactly
// the states the definition gives, so no part lost a state.
TEST(TwoEditNamesTest, AgreesWithTheDefinition) {
  std::mt19937 random(20240611);
  auto randomName = [&](size_t shortest, size_t longest) {
    std::string name(shortest + random() % (longest - shortest + 1), ' ');
    for (char& c : name) c = "abAB"[random() % 4];
    return name;
  };
  std::vector<std::string> names;
  while (names.size() < 150) {
    std::string name = randomName(1, 9);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  States states(names);
  for (int i = 0; i < 200; ++i) {
    std::string name = randomName(0, 10);
    std::vector<std::string> expected;
    for (const std::string& state : names) {
      if (std::max(state.size(), name.size()) >= kTwoEditLength &&
          slipsByDefinition(state, name) == 2) {
        expected.push_back(state);
      }
    }
    SCOPED_TRACE("'" + name + "'");
    EXPECT_EQ(expected, foundNames(states, name));
    for (size_t s = 0; s < names.size(); s += 37) {
      EXPECT_EQ(slipsByDefinition(names[s], name), slips(names[s], name));
    }
  }
}

// Long names: two slips anywhere in 20,000 characters, and the states of
// such names that share their parts with a name but are farther from it.
TEST(TwoEditNamesTest, LongNames) {
  const std::string a(20000, 'a');
  std::string twoChanged = a;
  twoChanged[3] = 'b';
  twoChanged[19990] = 'b';
  std::string threeChanged = twoChanged;
  threeChanged[10000] = 'b';
  States states({a, threeChanged, a + "bbb"});
  EXPECT_EQ(std::vector<std::string>{a}, foundNames(states, twoChanged));
  EXPECT_EQ(std::vector<std::string>{a}, foundNames(states, a.substr(2)));
  EXPECT_EQ((std::vector<std::string>{a, a + "bbb"}),
            foundNames(states, a.substr(1) + "bb"));
}

// Thousands of names alike in all but a few places share many parts: a
// look-up compares at most kTwoEditCompared of them with its name.
TEST(TwoEditNamesTest, ComparesABoundedNumberOfStates) {
  const std::string name = std::string(60, 'x') + "12345";
  std::vector<std::string> names;  // each with two letters changed
  for (int p = 0; p < 60 && names.size() < 1000; ++p) {
    for (int q = p + 1; q < 60 && names.size() < 1000; ++q) {
      std::string state = name;
      state[p] = 'y';
      state[q] = 'y';
      names.push_back(state);
    }
  }
  EXPECT_EQ(kTwoEditCompared, foundNames(States(names), name).size());
}

}  // namespace
