// The debugger's view: the step view of where the run stands (its state
// and the rule about to be applied on row 0, every tape below, as a run
// shows them), then at the bottom of the window the lines the moment
// needs (the keys, after `?`; at a failing end the failure line and what
// --explain says) and last the status line, on the window's last row, so
// that it stays in the window however many rows the tapes take: the step
// view is cut above those lines. Rows the step view leaves free are
// blanked, since the tapes of an earlier step may be shorter.
//
// In plain mode a view is printed as lines: the step view's, then the
// other lines and the status line, each ending where the next begins.
#ifndef MULTITAPE_APP_DEBUG_DEBUG_VIEW_H_
#define MULTITAPE_APP_DEBUG_DEBUG_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/print/printout.h"
#include "console/console_surface.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

// After a change of the window's size, clears the screen, so that the
// next view is laid out for the new size and drawn whole. Call before the
// view's texts are made.
void followWindow(ConsoleSurface& console);

// The window's width for the status line: what it may take (one column
// less than the window, so that it never wraps); 0 in plain mode.
size_t statusColumns();

// Draws the view of the run standing before rule `rule` of its group
// (kNoRuleIndex: its state's name alone), with the lines above the status
// line.
void drawDebugView(const StateTable& table, const RunState& run, int32_t rule,
                   const std::vector<Printout>& lines, const Printout& status,
                   ConsoleSurface& console);

#endif  // MULTITAPE_APP_DEBUG_DEBUG_VIEW_H_
