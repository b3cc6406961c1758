// The warnings of --check about a rules file that loaded: mistakes that
// neither loading nor a run reports, or that a run reports only when it
// reaches them. A rule's line is the line of its first word.
//  - a file without rules;
//  - a rule whose six words run over more than one line, or that the file
//    ends before its sixth word;
//  - a read-sets or writes word with bytes after the elements the tapes
//    need (a single comma after an empty last element is not counted: ",,"
//    for two work tapes is a common way to write two empty elements);
//  - a move letter other than L, R, C;
//  - a rule that an earlier rule of its state hides (machine/shadowed_rules.h);
//  - a next state without rules whose name is near a state with rules
//    (machine/near_names.h), or else two slips from one
//    (machine/two_edit_names.h);
//  - a next state without rules made of as many letters L, R, C (either
//    case) as there are tapes: a moves word in its place;
//  - a state with rules that the start state does not reach through the
//    rules' next states (cycles of such states included);
//  - a start state none of whose rules accepts '#' on every tape.
#ifndef MULTITAPE_APP_DIAGNOSE_RULE_WARNINGS_H_
#define MULTITAPE_APP_DIAGNOSE_RULE_WARNINGS_H_

#include <vector>

#include "app/diagnose/warning_list.h"
#include "foundation/text.h"
#include "machine/rules_parser.h"
#include "machine/state_table.h"

// Adds the warnings about the rules text, parsed (and prepared) into the
// table with the given unread tails, to the list (CheckedFile::kRules);
// reached says which states the start state reaches
// (machine/reached_states.h). They are added in order of lines (those of one
// rule in the order of the list above), so the list can print them as they
// come (WarningList::streamFile).
void warnAboutRules(const StateTable& table, const Text& rules,
                    const std::vector<UnreadTail>& unread,
                    const std::vector<bool>& reached, WarningList& warnings);

#endif  // MULTITAPE_APP_DIAGNOSE_RULE_WARNINGS_H_
