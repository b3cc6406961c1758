// The rules parser: builds the state table from the text of a rules file.
//
// The text is a sequence of entries separated by blanks:
//  - a comment: a word beginning with '\' where a state is expected; the rest
//    of its line is skipped;
//  - a rule: six words (state, read sets, separator, writes, moves, next
//    state), then the rest of the line is skipped.
#ifndef MULTITAPE_MACHINE_RULES_PARSER_H_
#define MULTITAPE_MACHINE_RULES_PARSER_H_

#include "foundation/token_reader.h"
#include "machine/state_table.h"

// Appends one group per state name, in the order the names first begin a
// rule, to the table's empty list of groups; every rule is shaped by the
// table's tapeCount (T) and workTapeCount (W), 0 <= W <= T. Raises the
// parser's failure messages; the groups completed before a failure stay.
TokenReader& parseRules(TokenReader& reader, StateTable& table);

// Resolves what a step would otherwise look up: each rule's next group.
// Call once, after parseRules.
void prepareTable(StateTable& table);

#endif  // MULTITAPE_MACHINE_RULES_PARSER_H_
