// The tape counts a rules file is written for, so that a task file whose
// counts do not fit its rules is named as the likely cause: the rules then
// fail to load, far from the task file, or leave elements unread.
#ifndef MULTITAPE_APP_TASK_WRITTEN_COUNTS_H_
#define MULTITAPE_APP_TASK_WRITTEN_COUNTS_H_

#include <cstdint>
#include <string>

#include "foundation/text.h"

struct TapeCounts {
  int32_t tapes = 0;  // input and work tapes
  int32_t work = 0;   // work tapes

  int32_t inputs() const { return tapes - work; }
};

// Counts other than `given` for which every rule of the rules text parses
// and leaves nothing unread (but a comma closing an empty element), as
// the first rule gives them: as many tapes as its moves have letters, one
// work tape more than its writes have commas (as many after ",," at the
// end, which closes an empty element). False when those counts do not fit
// or are the given ones, or when the first rule gives none: no rule, moves
// of letters other than L, R, C (either case), more than kMaxTapes tapes,
// writes that end in a comma after a symbol (the last element could be
// empty or one too many).
bool findWrittenCounts(const Text& rules, TapeCounts given,
                       TapeCounts* written);

// The counts the first rule is written for: its moves give the tapes (as
// many as their letters, which must be L, R or C in either case, at most
// kMaxTapes), the commas of its writes the work tapes. False when the text
// has no rule or its first rule gives no such counts.
bool countsOfFirstRule(const Text& rules, TapeCounts* counts);

// "2 tapes in all (1 input + 1 work)".
std::string tapesInAll(TapeCounts counts);

// The given counts that differ from the written ones, as the task file
// gives them: "2 work tapes (item 4)", "1 input tape (item 2)", or both,
// joined by "and".
std::string countsThatDiffer(TapeCounts given, TapeCounts written);

#endif  // MULTITAPE_APP_TASK_WRITTEN_COUNTS_H_
