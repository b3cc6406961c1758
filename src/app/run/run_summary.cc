#include "app/run/run_summary.h"

#include <string>

void summarizeRun(const RunState& run, Printout& summary) {
  summary.clear();
  if (run.state == nullptr) return;
  summary.own("steps taken: " + std::to_string(run.steps) + "\n");
  summary.own("final state: ").shown(*run.state).own("\n");
  for (int32_t i = 0; i < run.tapes.count(); ++i) {
    const Tape& tape = *run.tapes[i];
    std::string label = "tape " + std::to_string(i) + ": ";
    summary.own(label).shown(tape.cells).own("\n");
    std::string mark(label.size() + static_cast<size_t>(tape.head), ' ');
    summary.own(mark + "| head on cell " + std::to_string(tape.head) + "\n");
  }
}
