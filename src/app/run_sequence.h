// The run sequence: reads and parses the rules file, prints the listing,
// waits for a key, clears the console, runs the machine and writes the work
// tapes, one per line, to the output file.
#ifndef MULTITAPE_APP_RUN_SEQUENCE_H_
#define MULTITAPE_APP_RUN_SEQUENCE_H_

#include <vector>

#include "app/machine.h"
#include "foundation/text.h"
#include "machine/rules_parser.h"

// Reads the rules file into rules, parses it into the machine's table,
// whose tape counts are set, and prepares the table for runs. Throws a
// Failure when the file cannot be read or holds a malformed rule. Unread tails
// of words go to the list when one is given (parseRules), as --check asks.
void loadRules(Machine& machine, const Text& rulesName, Text& rules,
               std::vector<UnreadTail>* unread = nullptr);

// Throws a Failure when the rules file cannot be read or holds a malformed
// rule, when the run fails, or when the output cannot be written.
// A rules file without rules returns right after the (empty) listing.
void runTask(Machine& machine, const Text& rulesName, const Text& outputName);

#endif  // MULTITAPE_APP_RUN_SEQUENCE_H_
