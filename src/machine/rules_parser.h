// The rules parser: builds the state table from the text of a rules file.
//
// The text is a sequence of entries separated by blanks:
//  - a comment: a word beginning with '\' where a state is expected; the rest
//    of its line is skipped;
//  - a rule: six words (state, read sets, separator, writes, moves, next
//    state), then the rest of the line is skipped.
// Parse operations take the reader first and return it, so calls chain.
#ifndef MULTITAPE_MACHINE_RULES_PARSER_H_
#define MULTITAPE_MACHINE_RULES_PARSER_H_

#include <cstdint>

#include "foundation/ptr_list.h"
#include "foundation/token_reader.h"
#include "machine/state_table.h"

// Appends one group per state name, in the order the names first begin a
// rule, to the empty list groups. tapeCount (T) and workTapeCount (W) shape
// every rule; 0 <= W <= T. Raises the parser's failure messages.
TokenReader& parseRules(TokenReader& reader, PtrList<StateGroup>& groups,
                        int32_t tapeCount, int32_t workTapeCount);

// Parses one rule after its state word and appends it to the group.
TokenReader& addTransition(TokenReader& reader, StateGroup& group);

// Reads words 2 to 6 of a rule into transition and skips the rest of the
// line.
TokenReader& parseTransition(TokenReader& reader, Transition& transition);

// Read the next word into the scratch Text word and fill the read sets or
// the write actions from it.
void parseReadSets(TokenReader& reader, Transition& transition, Text& word);
void parseWrites(TokenReader& reader, Transition& transition, Text& word);

// Resolves what the engine and the display look up in every step: each
// rule's next group, its decoded write actions and its shown text.
void prepareTable(PtrList<StateGroup>& groups);

#endif  // MULTITAPE_MACHINE_RULES_PARSER_H_
