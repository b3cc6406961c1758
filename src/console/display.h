// The two views on the console: the rules listing, printed once before the
// run, and the step view, drawn over the previous one at every step: the
// state and the rule about to be applied on row 0, tape i on row 3 + 2i with
// its head cell highlighted.
#ifndef MULTITAPE_CONSOLE_DISPLAY_H_
#define MULTITAPE_CONSOLE_DISPLAY_H_

#include <cstdint>

#include "console/console_surface.h"
#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "machine/state_table.h"
#include "machine/tape.h"

// For every group: "group Sost Name : " name, then one line per rule
// (name, blank, transition text), then an empty line.
void printListing(const PtrList<StateGroup>& groups);

// Draws the step view for rule t of the group: the group's name and the
// rule's text on row 0, tape i on row 3 + 2i (yellow on black, the head cell
// bright white on bright red), each row padded to the window width.
void showStep(const StateGroup& group, int32_t t, const PtrList<Tape>& tapes,
              ConsoleSurface& console);

// The rows of the step view without its end, for a caller that adds rows
// of its own before platform::endView: the state's name and the rule's
// text (none: the name alone, as after the last step) on row 0, the tapes
// as showStep draws them.
void drawStepRows(const Text& state, const Transition* rule,
                  const PtrList<Tape>& tapes, ConsoleSurface& console);

#endif  // MULTITAPE_CONSOLE_DISPLAY_H_
