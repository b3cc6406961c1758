#include "app/pictures/state_diagram.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "app/draw/escaped_bytes.h"
#include "foundation/text_conversion.h"
#include "machine/rule_words.h"
#include "machine/shadowed_rules.h"

namespace {

// One edge: from a state with rules to a node, its rules' lines, and
// whether they can never be taken.
struct Edge {
  int32_t from;
  std::string to;
  bool dashed;
  std::string label;  // DOT's escapes, one "\l"-ended line per rule
};

// The nodes of the states without rules that rules lead to, h0, h1, ...
class HaltingStates {
 public:
  // The node of a next state without rules; a new one the first time.
  std::string nodeOf(const Text& name) {
    std::string key = stringOf(name);
    auto found = index_.find(key);
    if (found != index_.end()) return node(found->second);
    index_.emplace(key, static_cast<int32_t>(names_.size()));
    names_.push_back(escapedBytes(name));
    return node(static_cast<int32_t>(names_.size()) - 1);
  }
  const std::vector<std::string>& names() const { return names_; }
  static std::string node(int32_t i) { return "h" + std::to_string(i); }

 private:
  std::map<std::string, int32_t> index_;
  std::vector<std::string> names_;  // shown
};

std::string groupNode(int32_t i) {
  return "s" + std::to_string(i);
}

// Words 2 to 5 of the rule (read sets, separator, writes, moves) as the
// rules file gives them, separated by one blank.
std::string ruleLine(const Text& rules, const Transition& rule) {
  RuleWords words = ruleWordsAt(rules, rule.sourceAt);
  std::string line;
  for (int32_t w = kReadSetsWord; w <= kMovesWord && w <= words.count; ++w) {
    if (!line.empty()) line += ' ';
    line +=
        escapedBytes(rules.data() + words.start[w - 1], words.length[w - 1]);
  }
  return line;
}

// The edges of one state, in order of their first rule.
void addEdges(const StateTable& table, int32_t g, const Text& rules,
              HaltingStates& halting, std::vector<Edge>& edges) {
  const StateGroup& group = *table.groups[g];
  std::map<std::pair<std::string, bool>, size_t> known;
  for (int32_t t = 0; t < group.transitions.count(); ++t) {
    const Transition& rule = *group.transitions[t];
    std::string to = rule.nextGroupIndex == kHalt
                         ? halting.nodeOf(rule.nextStateName)
                         : groupNode(rule.nextGroupIndex);
    bool dashed = shadowingRule(group, t) != kNoRuleIndex;
    auto key = std::make_pair(to, dashed);
    auto found = known.find(key);
    if (found == known.end()) {
      found = known.emplace(key, edges.size()).first;
      edges.push_back(Edge{g, to, dashed, ""});
    }
    std::string line = dotString(ruleLine(rules, rule));
    // Without its quotes, and ended by a left-justified line break.
    edges[found->second].label += line.substr(1, line.size() - 2) + "\\l";
  }
}

}  // namespace

std::string dotString(const std::string& escaped) {
  std::string quoted = "\"";
  for (char c : escaped) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '&') {
      quoted += "&amp;";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string stateDiagram(const StateTable& table, const Text& rules) {
  HaltingStates halting;
  std::vector<Edge> edges;
  int32_t groups = table.groups.count();
  for (int32_t g = 0; g < groups; ++g) {
    addEdges(table, g, rules, halting, edges);
  }
  std::string dot =
      "digraph machine {\n"
      "  rankdir=LR;\n"
      "  node [shape=circle, fontname=\"monospace\", fontsize=12];\n"
      "  edge [fontname=\"monospace\", fontsize=10];\n";
  if (groups > 0) {
    dot += "  start [shape=none, label=\"\", width=0, height=0];\n";
  }
  for (int32_t g = 0; g < groups; ++g) {
    dot += "  " + groupNode(g) +
           " [label=" + dotString(escapedBytes(table.groups[g]->name)) + "];\n";
  }
  const std::vector<std::string>& names = halting.names();
  for (size_t h = 0; h < names.size(); ++h) {
    dot += "  " + HaltingStates::node(static_cast<int32_t>(h)) +
           " [label=" + dotString(names[h]) + ", shape=doublecircle];\n";
  }
  if (groups > 0) dot += "  start -> " + groupNode(0) + ";\n";
  for (const Edge& edge : edges) {
    dot += "  " + groupNode(edge.from) + " -> " + edge.to + " [label=\"" +
           edge.label + "\"";
    if (edge.dashed) dot += ", style=dashed";
    dot += "];\n";
  }
  return dot + "}\n";
}
