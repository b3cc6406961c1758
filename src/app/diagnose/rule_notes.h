// The notes of --check about a rules file that loaded: what is worth
// knowing about the machine without being a mistake. Notes do not count
// as warnings. A rule's line is the line of its first word.
//  - each state the machine can halt in (a next state without rules of a
//    state the start state reaches), at the first rule in the file that
//    leads there;
//  - the symbols read that no rule writes, that no tape holds at the start
//    of a run and that are not '#' or '^' (a run on other inputs may meet
//    them), at the first rule in the file that reads each, one note per
//    rule.
#ifndef MULTITAPE_APP_DIAGNOSE_RULE_NOTES_H_
#define MULTITAPE_APP_DIAGNOSE_RULE_NOTES_H_

#include <vector>

#include "app/diagnose/warning_list.h"
#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "machine/state_table.h"
#include "machine/tape.h"

// Adds the notes about the rules text, parsed and prepared into the table,
// to the list (CheckedFile::kRules); reached says which states the start
// state reaches (machine/reached_states.h), and the tapes are those a run
// starts with (null: not known, for rules checked without their task;
// then no symbol is noted).
void noteAboutRules(const StateTable& table, const Text& rules,
                    const std::vector<bool>& reached,
                    const PtrList<Tape>* tapes, WarningList& warnings);

#endif  // MULTITAPE_APP_DIAGNOSE_RULE_NOTES_H_
