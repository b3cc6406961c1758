/*
 * Prepares a run for a table: appends blank work tapes, then sets the symbol row, step count and
 * state to the table's start.
 */
#include "machine/run_state.h"

void addWorkTapes(RunState& run, int32_t count) {
  for (int32_t j = 0; j < count; ++j) run.tapes.push(new Tape());
}

void startRun(RunState& run, const StateTable& table) {
  // Cleared first, so a run started again keeps exactly T symbols rather than adding to the old
  // row.
  run.symbols.setLength(0);
  for (int32_t i = 0; i < table.tapeCount; ++i) run.symbols.appendChar('#');
  run.steps = 0;
  if (table.groups.count() == 0) {
    run.groupIndex = kHalt;
    run.stateName = nullptr;
    return;
  }
  run.groupIndex = 0;
  run.stateName = &table.groups[0]->name;
}
