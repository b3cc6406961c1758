// The rules parser: builds the state table from the text of a rules file.
//
// The text is a sequence of entries separated by blanks:
//  - a comment: a word beginning with '\' where a state is expected; the rest
//    of its line is skipped;
//  - a rule: six words (state, read sets, separator, writes, moves, next
//    state), then the rest of the line is skipped.
#ifndef MULTITAPE_MACHINE_RULES_PARSER_H_
#define MULTITAPE_MACHINE_RULES_PARSER_H_

#include <cstdint>
#include <vector>

#include "foundation/token_reader.h"
#include "machine/rule_words.h"
#include "machine/state_table.h"

// Where the parser is, for a caller that says where a failure stands: the
// byte offset of the first word of the rule being read (-1 before the
// first rule), and which of its words is being taken apart: the read sets,
// the writes or the moves (the words that can fail). After a failure they
// name the failing rule and word.
struct ParsePosition {
  int32_t ruleAt = -1;
  int32_t word = 0;
};

// Bytes at the end of a rule's read-sets or writes word that the parser
// passes over: the word holds more than the elements the tapes need (with
// two tapes, ",c" of "a,b,c", or "c" of "a,bc"). The bytes are the last
// `length` of the word.
struct UnreadTail {
  int32_t ruleAt;  // the rule's first word (Transition::sourceAt)
  int32_t word;    // kReadSetsWord or kWritesWord
  int32_t length;
};

// Whether the tail is a single comma after an empty last element (",," for
// two work tapes, "," for one): a common way to write empty elements,
// which leaves nothing unread that could have been meant otherwise.
bool closesEmptyElement(const Text& rules, const UnreadTail& tail);

// Appends one group per state name, in the order the names first begin a
// rule, to the table's empty list of groups; every rule is shaped by the
// table's tapeCount (T) and workTapeCount (W), 0 <= W <= T, and records
// where its first word stands (Transition::sourceAt). Returns the failure
// message of the first rule that cannot be parsed (the parser's messages of
// foundation/failure.h), null when every rule parsed; the groups completed
// before a failure stay. A position,
// when given, is kept up to date as the parse goes. A list of unread tails,
// when given, gets one entry per word with a tail, in file order (none for
// the writes when W is 0, nor for the read sets when T is 0: that word is
// then passed over whole).
const char* parseRules(TokenReader& reader, StateTable& table,
                       ParsePosition* position = nullptr,
                       std::vector<UnreadTail>* unread = nullptr);

// Resolves what a step would otherwise look up: each rule's next group.
// Call once, after parseRules.
void prepareTable(StateTable& table);

#endif  // MULTITAPE_MACHINE_RULES_PARSER_H_
