#include "app/pictures/trace.h"

#include <algorithm>

#include "machine/tape.h"

namespace {

// Visits every configuration of the run, from the one it stands in, until
// it halts, fails or has taken `limit` steps; returns how it ended.
template <typename Visit>
StepResult runVisiting(const StateTable& table, RunState& run, int64_t limit,
                       Visit visit) {
  for (;;) {
    visit(run);
    if (halted(run)) return StepResult(StepOutcome::kHalted);
    if (reachedStepLimit(run, limit)) {
      return StepResult(StepOutcome::kStepLimit);
    }
    StepResult result = step(table, run);
    if (failed(result)) return result;
  }
}

// What the first run learns of each tape: the farthest cell its head
// visited and the most cells it had.
struct Extent {
  int32_t farthest = 0;
  int32_t longest = 0;
};

TraceTape shownPart(const Extent& extent, bool input) {
  TraceTape tape;
  tape.input = input;
  tape.longest = extent.longest;
  int64_t around = static_cast<int64_t>(extent.farthest) + 1 + kMarginCells;
  tape.drawnCells =
      extent.longest <= kMostColumns
          ? extent.longest
          : static_cast<int32_t>(std::min<int64_t>(extent.longest, around));
  tape.cellsPerColumn = (tape.drawnCells + kMostColumns - 1) / kMostColumns;
  if (tape.cellsPerColumn < 1) tape.cellsPerColumn = 1;
  tape.columns =
      (tape.drawnCells + tape.cellsPerColumn - 1) / tape.cellsPerColumn;
  return tape;
}

// The first run, on a copy of the tapes of the started run: the steps and
// the part of each tape to show.
int64_t measureRun(const StateTable& table, const RunState& run, int64_t limit,
                   std::vector<TraceTape>* tapes) {
  RunState copy;
  int32_t count = run.tapes.count();
  for (int32_t i = 0; i < count; ++i) {
    copy.tapes.push(new Tape(run.tapes[i]->cells));
  }
  startRun(copy, table);
  std::vector<Extent> extents(static_cast<size_t>(count));
  runVisiting(table, copy, limit, [&extents, count](const RunState& r) {
    for (int32_t i = 0; i < count; ++i) {
      const Tape& tape = *r.tapes[i];
      Extent& extent = extents[static_cast<size_t>(i)];
      extent.farthest = std::max(extent.farthest, tape.head);
      extent.longest = std::max(extent.longest, tape.cells.length());
    }
  });
  int32_t inputs = table.tapeCount - table.workTapeCount;
  for (int32_t i = 0; i < count; ++i) {
    tapes->push_back(shownPart(extents[static_cast<size_t>(i)], i < inputs));
  }
  return copy.steps;
}

TraceRow rowOf(const RunState& run, const std::vector<TraceTape>& tapes) {
  TraceRow row;
  row.step = run.steps;
  row.state = run.stateName;
  for (size_t i = 0; i < tapes.size(); ++i) {
    const Tape& tape = *run.tapes[static_cast<int32_t>(i)];
    const TraceTape& shown = tapes[i];
    std::string cells(static_cast<size_t>(shown.columns), '^');
    int32_t length = tape.cells.length();
    for (int32_t c = 0; c < shown.columns; ++c) {
      int32_t cell = c * shown.cellsPerColumn;
      if (cell < length) cells[static_cast<size_t>(c)] = *tape.cells.at(cell);
    }
    row.cells.push_back(std::move(cells));
    row.headColumn.push_back(tape.head / shown.cellsPerColumn);
  }
  return row;
}

// The step of sampled row i of a run of `steps` steps: i * steps /
// kMostStepsInFull, computed without overflow.
int64_t sampledStep(int64_t i, int64_t steps) {
  if (steps <= kMostStepsInFull) return i;
  return steps / kMostStepsInFull * i +
         steps % kMostStepsInFull * i / kMostStepsInFull;
}

}  // namespace

StepResult recordTrace(const StateTable& table, RunState& run, int64_t limit,
                       Trace* trace) {
  trace->steps = measureRun(table, run, limit, &trace->tapes);
  int64_t next = 0;  // the row to keep next
  return runVisiting(table, run, limit, [trace, &next](const RunState& r) {
    if (r.steps != sampledStep(next, trace->steps)) return;
    trace->rows.push_back(rowOf(r, trace->tapes));
    ++next;
  });
}
