// RunHistory: what brings a run back to any step it has passed. A run is
// deterministic, so it keeps copies of the run's state (checkpoints) at
// steps spaced apart, and reaches a step by restoring the nearest
// checkpoint at or before it and replaying the steps from there with the
// engine's step.
//
// The checkpoints stay within a byte budget: when the next one would pass
// it, every second one is dropped and the spacing doubles, so a run of any
// length keeps checkpoints over its whole length and a step is at most one
// spacing of replay away. The spacing is at least as many steps as the
// checkpoint has bytes, so taking checkpoints costs a run little however
// large its tapes grow.
#ifndef MULTITAPE_MACHINE_RUN_HISTORY_H_
#define MULTITAPE_MACHINE_RUN_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

class RunHistory {
 public:
  static constexpr size_t kDefaultBudget = size_t{64} << 20;
  // The spacing of the first checkpoints, in steps.
  static constexpr int64_t kFirstSpacing = 4096;

  explicit RunHistory(size_t budget = kDefaultBudget,
                      int64_t firstSpacing = kFirstSpacing);
  RunHistory(const RunHistory&) = delete;
  RunHistory& operator=(const RunHistory&) = delete;

  // Keeps a copy of the run's state when a checkpoint is due: it is the
  // first, or the run has gone at least the spacing beyond the last one
  // (see due). Call it with the run at any step it has reached without a
  // failure; steps before the last checkpoint are never kept again.
  void record(const RunState& run);
  // The step from which record keeps the next checkpoint.
  int64_t due() const { return due_; }

  // Puts the run (of the same table and tape count) into the state of the
  // latest checkpoint at or before `step`; returns that checkpoint's step.
  // There must be one (record at step 0 first).
  int64_t restore(int64_t step, RunState& run) const;
  // Restores, then steps the run forward to `target`, which the run must
  // have reached before without a failure.
  void bringTo(const StateTable& table, RunState& run, int64_t target) const;
  // The step of the latest checkpoint at or before `step`.
  int64_t checkpointBefore(int64_t step) const;

  // Memory held by the checkpoints, in bytes (what is reserved).
  size_t bytes() const;
  int32_t count() const { return static_cast<int32_t>(checkpoints_.size()); }
  int64_t spacing() const { return spacing_; }

 private:
  struct Checkpoint {
    int64_t steps;
    const Text* stateName;
    int32_t groupIndex;
    size_t at;  // where its tapes begin in data_
    size_t size;
  };

  static size_t sizeOf(const RunState& run);
  size_t indexBytes(size_t count) const;
  bool makeRoom(size_t size);
  void thinOut();
  size_t latestAtOrBefore(int64_t step) const;

  size_t budget_;
  int64_t spacing_;
  int64_t due_ = 0;
  std::vector<Checkpoint> checkpoints_;
  // Per checkpoint, per tape: the head and the length (int32_t each), then
  // the cells.
  std::vector<char> data_;
};

#endif  // MULTITAPE_MACHINE_RUN_HISTORY_H_
