// Trace: a run of the machine kept for its picture (trace_picture.h). A
// row is a configuration: the tapes and the state after `step` steps, from
// the start (step 0) to the last configuration the run reached. Up to
// kMostStepsInFull steps every configuration is a row; past that
// kMostStepsInFull + 1 rows are taken evenly, the first and the last among
// them. A tape of more than kMostColumns cells (the most it had in the
// run) is shown from its left end to a little beyond the farthest cell its
// head visited, and when even that is more than kMostColumns cells, each
// column stands for several cells (the first of them).
//
// The run goes twice through the engine (machine/engine.h `step`), as a
// case of a batch run does it once: first on a copy of the tapes, to learn
// the steps and the cells the heads reach; then on the run given, keeping
// the rows. The machine is deterministic, so both runs are the same.
#ifndef MULTITAPE_APP_PICTURES_TRACE_H_
#define MULTITAPE_APP_PICTURES_TRACE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "machine/engine.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

constexpr int64_t kMostStepsInFull = 2000;
constexpr int32_t kMostColumns = 2000;
// Cells drawn beyond the farthest one a head visited on a long tape.
constexpr int32_t kMarginCells = 16;

// Which cells of a tape the picture draws: column c holds cell
// firstCell + c * cellsPerColumn.
struct TraceTape {
  bool input = false;      // an input tape (else a work tape)
  int32_t longest = 0;     // the most cells the tape had in the run
  int32_t drawnCells = 0;  // cells from the left end that are drawn
  int32_t cellsPerColumn = 1;
  int32_t columns = 0;
};

struct TraceRow {
  int64_t step = 0;  // steps taken before this configuration
  // The state; null when the table has no rules. Points into the table.
  const Text* state = nullptr;
  // Per tape: one symbol per column (cells beyond the tape's end are
  // blanks '^'), and the column of the head.
  std::vector<std::string> cells;
  std::vector<int32_t> headColumn;
};

struct Trace {
  std::vector<TraceTape> tapes;
  std::vector<TraceRow> rows;
  int64_t steps = 0;  // steps taken in the whole run
  bool sampled() const { return steps > kMostStepsInFull; }
};

// Runs the started run to its end (a halt, a failure, or `limit` steps)
// and keeps its rows in trace. Returns how the run ended, as runToEnd
// does; the run is left where it ended.
StepResult recordTrace(const StateTable& table, RunState& run, int64_t limit,
                       Trace* trace);

#endif  // MULTITAPE_APP_PICTURES_TRACE_H_
