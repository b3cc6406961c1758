// The debugger's own texts: the status line, which begins with the step
// where the run stands:
//
//   step 1,234  rules.txt:17  break carry, rules.txt:20  [n]ext [b]ack ...
//
// then the place of the rule about to be applied (the rules file as the
// task file names it, and the line of the rule's first word) or what
// stands in its place ("halted after 4 steps", "failed in step 3", "continuing:
// any key stops"), the breakpoints, and the keys; and the lines `?` shows.
#ifndef MULTITAPE_APP_DEBUG_STATUS_LINE_H_
#define MULTITAPE_APP_DEBUG_STATUS_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/print/printout.h"

// The keys the status line names while stepping, and at the run's end,
// each in full and short.
extern const char kSteppingKeys[];
extern const char kShortSteppingKeys[];
extern const char kEndKeys[];
extern const char kShortEndKeys[];

// The status line from its parts; `where` and `breaks` may be empty. When
// it is longer than `columns` (0: no limit), the breakpoints are counted
// instead of named ("3 breaks"), then the keys are named short; whatever
// is still too long is cut where it is drawn.
Printout statusLine(int64_t step, const Printout& where, const Printout& breaks,
                    size_t breakCount, const std::string& keys,
                    const std::string& shortKeys, size_t columns);

// The lines `?` shows: every key and what it does.
const std::vector<std::string>& keyHelp();

#endif  // MULTITAPE_APP_DEBUG_STATUS_LINE_H_
