#include "app/pictures/state_diagram.h"

#include <gtest/gtest.h>

#include <string>

#include "app/draw/escaped_bytes.h"
#include "foundation/token_reader.h"
#include "machine/rules_parser.h"
#include "unit_support.h"

namespace {

const char kHeader[] =
    "digraph machine {\n"
    "  rankdir=LR;\n"
    "  node [shape=circle, fontname=\"monospace\", fontsize=12];\n"
    "  edge [fontname=\"monospace\", fontsize=10];\n";

// The diagram of rules for `tapes` tapes, the last `work` of them work
// tapes.
std::string diagramOf(const std::string& rules, int32_t tapes = 2,
                      int32_t work = 1) {
  StateTable table(tapes, work);
  Text text;
  unit::appendBytes(text, rules);
  TokenReader reader(text);
  EXPECT_EQ(nullptr, parseRules(reader, table));
  prepareTable(table);
  return stateDiagram(table, text);
}

// The lines of the diagram after the header, without the closing brace.
std::string bodyOf(const std::string& rules, int32_t tapes = 2,
                   int32_t work = 1) {
  std::string dot = diagramOf(rules, tapes, work);
  EXPECT_EQ(0u, dot.find(kHeader)) << dot;
  EXPECT_EQ("}\n", dot.substr(dot.size() - 2));
  return dot.substr(sizeof kHeader - 1, dot.size() - (sizeof kHeader - 1) - 2);
}

TEST(StateDiagramTest, CopyMachine) {
  EXPECT_EQ(
      "  start [shape=none, label=\"\", width=0, height=0];\n"
      "  s0 [label=\"q0\"];\n"
      "  s1 [label=\"q1\"];\n"
      "  h0 [label=\"end\", shape=doublecircle];\n"
      "  start -> s0;\n"
      "  s0 -> s1 [label=\"#,# -> # RR\\l\"];\n"
      "  s1 -> s1 [label=\"a,^ -> \\\\0 RR\\lb,^ -> \\\\0 RR\\l\"];\n"
      "  s1 -> h0 [label=\"^,^ -> # CC\\l\"];\n",
      bodyOf(unit::copyRules()));
}

// The rule's own words, as written: braces, empty elements, a separator
// of any kind, words spread over two lines joined by one blank.
TEST(StateDiagramTest, RulesInTheirOwnWords) {
  EXPECT_EQ(
      "  start [shape=none, label=\"\", width=0, height=0];\n"
      "  s0 [label=\"q\"];\n"
      "  h0 [label=\"e\", shape=doublecircle];\n"
      "  start -> s0;\n"
      "  s0 -> h0 [label=\"{ab},^ => , RC\\l#, --> x CC\\l\"];\n",
      bodyOf("q {ab},^ => , RC e\n"
             "q #, -->\n"
             "  x CC e\n"));
}

// One edge per pair of states, in order of each pair's first rule; the
// states without rules numbered as the rules first lead there; rules of a
// state spread over the file come in file order.
TEST(StateDiagramTest, OneEdgePerPair) {
  EXPECT_EQ(
      "  start [shape=none, label=\"\", width=0, height=0];\n"
      "  s0 [label=\"a\"];\n"
      "  s1 [label=\"b\"];\n"
      "  h0 [label=\"y\", shape=doublecircle];\n"
      "  h1 [label=\"x\", shape=doublecircle];\n"
      "  start -> s0;\n"
      "  s0 -> h0 [label=\"1 - - C\\l3 - - C\\l\"];\n"
      "  s0 -> s1 [label=\"2 - - C\\l\"];\n"
      "  s1 -> h1 [label=\"4 - - C\\l\"];\n"
      "  s1 -> h0 [label=\"5 - - C\\l\"];\n",
      bodyOf("a 1 - - C y\n"
             "a 2 - - C b\n"
             "b 4 - - C x\n"
             "a 3 - - C y\n"
             "b 5 - - C y\n",
             1, 0));
}

// A rule that an earlier rule of its state hides goes on a dashed edge,
// beside the solid one of the rules that can be taken.
TEST(StateDiagramTest, RulesNeverTakenAreDashed) {
  EXPECT_EQ(
      "  start [shape=none, label=\"\", width=0, height=0];\n"
      "  s0 [label=\"q\"];\n"
      "  h0 [label=\"e\", shape=doublecircle];\n"
      "  start -> s0;\n"
      "  s0 -> s0 [label=\"{ab} - - R\\l\"];\n"
      "  s0 -> s0 [label=\"a - - L\\l\", style=dashed];\n"
      "  s0 -> h0 [label=\", - - C\\l\"];\n"
      "  s0 -> h0 [label=\"# - - C\\l\", style=dashed];\n",
      bodyOf("q {ab} - - R q\n"
             "q a - - L q\n"
             "q , - - C e\n"
             "q # - - C e\n",
             1, 0));
}

TEST(StateDiagramTest, NoRulesNoStart) {
  EXPECT_EQ("", bodyOf("\\ nothing yet\n"));
}

// Any byte of a name or a word gives a valid DOT string: quotes and
// backslashes escaped, '&' as an entity, other bytes outside printable
// ASCII shown as \x and two hex digits (a backslash, doubled in DOT).
TEST(StateDiagramTest, NamesAndWordsAreEscaped) {
  struct Case {
    std::string bytes;
    std::string dot;
  };
  const Case cases[] = {
      {"q0", "\"q0\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      {"\\", "\"\\\\\""},
      {"a&amp;", "\"a&amp;amp;\""},
      {"<b>", "\"<b>\""},
      {std::string("\x01\x1b\x7f", 3), "\"\\\\x01\\\\x1B\\\\x7F\""},
      {std::string("\0", 1), "\"\\\\x00\""},
      {"\xc3\xa9\xff", "\"\\\\xC3\\\\xA9\\\\xFF\""},
      {"\\l\\N", "\"\\\\l\\\\N\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dot, dotString(escapedBytes(
                         c.bytes.data(), static_cast<int32_t>(c.bytes.size()))))
        << c.bytes;
  }
  std::string dot = diagramOf("q\"\x01 \\,\x02 -> \xff RC e\\\"nd\n");
  EXPECT_NE(std::string::npos, dot.find("s0 [label=\"q\\\"\\\\x01\"];")) << dot;
  EXPECT_NE(std::string::npos,
            dot.find("h0 [label=\"e\\\\\\\"nd\", shape=doublecircle];"))
      << dot;
  EXPECT_NE(std::string::npos,
            dot.find("[label=\"\\\\,\\\\x02 -> \\\\xFF RC\\l\"]"))
      << dot;
}

}  // namespace
