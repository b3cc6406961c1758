/*
 * Builds the --stats summary into a Printout, with the final state name and each tape's cells as
 * user bytes and the labels as program text; a run without a state name leaves it empty.
 */
#include "app/run/run_summary.h"

#include <string>

void summarizeRun(const RunState& run, Printout& summary) {
  summary.clear();
  if (run.stateName == nullptr) return;
  summary.programText("steps taken: " + std::to_string(run.steps) + "\n");
  summary.programText("final state: ")
      .userBytes(*run.stateName)
      .programText("\n");
  for (int32_t i = 0; i < run.tapes.count(); ++i) {
    const Tape& tape = *run.tapes[i];
    std::string label = "tape " + std::to_string(i) + ": ";
    summary.programText(label).userBytes(tape.cells).programText("\n");
    // The spaces pad past the label to the head's cell: for "tape 0: " (8 bytes) and head 3, the
    // bar lands at column 11, under cell 3.
    std::string mark(label.size() + static_cast<size_t>(tape.head), ' ');
    summary.programText(mark + "| head on cell " + std::to_string(tape.head) +
                        "\n");
  }
}
