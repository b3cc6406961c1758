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

// Writes the bytes of a Text from the user's files as one run (in terminal
// mode a byte that could act as a control code shows as '?').
void writeText(const Text& text);
void writeBytes(const char* bytes, int32_t n);

// One listing line per rule of the group: name, blank, transition text.
void printGroupTransitions(const StateGroup& group);
// For every group: "group Sost Name : " name, its rules, an empty line.
void printListing(const PtrList<StateGroup>& groups);

// The tape's cells, yellow on black with the head cell bright white on
// bright red, then blanks to the window width.
void printTape(const Tape& tape, ConsoleSurface& console);
// Draws the step view for rule t of the group.
void showStep(const StateGroup& group, int32_t t, const PtrList<Tape>& tapes,
              ConsoleSurface& console);

#endif  // MULTITAPE_CONSOLE_DISPLAY_H_
