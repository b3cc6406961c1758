// The state diagram of a machine as a Graphviz DOT graph:
//   digraph machine {
//     rankdir=LR;
//     ...
//     start [shape=none, label="", width=0, height=0];
//     s0 [label="q0"];
//     h0 [label="end", shape=doublecircle];
//     start -> s0;
//     s0 -> s1 [label="#,# -> # RR\l"];
//     s1 -> h0 [label="^,^ -> # CC\l"];
//   }
// One node per state: s0, s1, ... for the states with rules, in table
// order, then h0, h1, ... for the next states without rules (where the
// machine halts, drawn with a double border), in order of the first rule
// leading there. An arrow from nowhere (the node "start", not drawn) points
// at the start state. One edge per pair of states, labelled with one line
// per rule in the rule's own words (read sets, separator, writes, moves, as
// the rules file gives them), in rules-file order. The rules that can never
// be taken (machine/shadowed_rules.h) go on a dashed edge of their own
// beside it. Names and words are escaped as escaped_bytes.h says, in DOT's
// quoted strings, so any bytes give valid DOT.
#ifndef MULTITAPE_APP_PICTURES_STATE_DIAGRAM_H_
#define MULTITAPE_APP_PICTURES_STATE_DIAGRAM_H_

#include <string>

#include "foundation/text.h"
#include "machine/state_table.h"

// The DOT text of a prepared table whose rules come from `rules` (the
// rules file's bytes, where each rule's words are found).
std::string stateDiagram(const StateTable& table, const Text& rules);

// An escaped text (escaped_bytes.h) as a DOT quoted string, quotes included:
// '"' and '\' escaped with '\', and '&' written "&amp;", since Graphviz reads
// HTML entities in labels.
std::string dotString(const std::string& escaped);

#endif  // MULTITAPE_APP_PICTURES_STATE_DIAGRAM_H_
