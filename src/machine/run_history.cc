#include "machine/run_history.h"

#include <algorithm>
#include <cstring>

#include "machine/engine.h"

namespace {

// What a tape's head and length take in a checkpoint.
const size_t kTapeHeader = 2 * sizeof(int32_t);

char* putInt(char* at, int32_t value) {
  std::memcpy(at, &value, sizeof value);
  return at + sizeof value;
}

const char* getInt(const char* at, int32_t* value) {
  std::memcpy(value, at, sizeof *value);
  return at + sizeof *value;
}

// Room for `needed` elements in v, growing by doubling at least, so that
// what is reserved stays below twice what is used.
template <typename T>
void reserveFor(std::vector<T>& v, size_t needed) {
  if (needed > v.capacity()) v.reserve(std::max(needed, 2 * v.capacity()));
}

}  // namespace

RunHistory::RunHistory(size_t budget, int64_t firstSpacing)
    : budget_(budget), spacing_(firstSpacing) {}

size_t RunHistory::sizeOf(const RunState& run) {
  size_t size = 0;
  for (int32_t i = 0; i < run.tapes.count(); ++i) {
    size += kTapeHeader + static_cast<size_t>(run.tapes[i]->cells.length());
  }
  return size;
}

size_t RunHistory::indexBytes(size_t count) const {
  return count * sizeof(Checkpoint);
}

size_t RunHistory::bytes() const {
  return data_.capacity() + indexBytes(checkpoints_.capacity());
}

void RunHistory::record(const RunState& run) {
  if (run.steps < due_) return;
  if (!checkpoints_.empty() && run.steps <= checkpoints_.back().steps) return;
  size_t size = sizeOf(run);
  if (!makeRoom(size)) {
    // Too large to keep beside the first: replay comes from there.
    spacing_ *= 2;
    due_ = run.steps + spacing_;
    return;
  }
  Checkpoint checkpoint = {run.steps, run.stateName, run.groupIndex,
                           data_.size(), size};
  reserveFor(checkpoints_, checkpoints_.size() + 1);
  checkpoints_.push_back(checkpoint);
  reserveFor(data_, data_.size() + size);
  data_.resize(data_.size() + size);
  char* at = data_.data() + checkpoint.at;
  for (int32_t i = 0; i < run.tapes.count(); ++i) {
    const Tape& tape = *run.tapes[i];
    at = putInt(at, tape.head);
    at = putInt(at, tape.cells.length());
    std::memcpy(at, tape.cells.data(),
                static_cast<size_t>(tape.cells.length()));
    at += tape.cells.length();
  }
  due_ = run.steps + std::max(spacing_, static_cast<int64_t>(size));
}

// What is used stays within half the budget, so what is reserved (at most
// twice that) stays within the budget. The first checkpoint is always kept.
bool RunHistory::makeRoom(size_t size) {
  for (;;) {
    size_t used = data_.size() + size + indexBytes(checkpoints_.size() + 1);
    if (used <= budget_ / 2 || checkpoints_.empty()) return true;
    if (checkpoints_.size() < 2) return false;
    thinOut();
  }
}

// Keeps every second checkpoint, the first among them, and doubles the
// spacing.
void RunHistory::thinOut() {
  size_t kept = 0;
  size_t end = 0;
  for (size_t i = 0; i < checkpoints_.size(); i += 2) {
    Checkpoint checkpoint = checkpoints_[i];
    std::memmove(data_.data() + end, data_.data() + checkpoint.at,
                 checkpoint.size);
    checkpoint.at = end;
    end += checkpoint.size;
    checkpoints_[kept++] = checkpoint;
  }
  checkpoints_.resize(kept);
  data_.resize(end);
  spacing_ *= 2;
}

size_t RunHistory::latestAtOrBefore(int64_t step) const {
  auto after = std::upper_bound(
      checkpoints_.begin(), checkpoints_.end(), step,
      [](int64_t s, const Checkpoint& c) { return s < c.steps; });
  return static_cast<size_t>(after - checkpoints_.begin()) - 1;
}

int64_t RunHistory::checkpointBefore(int64_t step) const {
  return checkpoints_[latestAtOrBefore(step)].steps;
}

int64_t RunHistory::restore(int64_t step, RunState& run) const {
  const Checkpoint& checkpoint = checkpoints_[latestAtOrBefore(step)];
  const char* at = data_.data() + checkpoint.at;
  for (int32_t i = 0; i < run.tapes.count(); ++i) {
    Tape& tape = *run.tapes[i];
    int32_t length = 0;
    at = getInt(at, &tape.head);
    at = getInt(at, &length);
    // As an input tape is made: the cells, then blanks to the capacity.
    Text& cells = tape.cells;
    if (cells.capacity() < length) cells.reserve(length);
    std::memcpy(cells.data(), at, static_cast<size_t>(length));
    cells.setLength(length);
    cells.fillToCapacity('^');
    at += length;
    *run.symbols.at(i) = *cells.at(tape.head);
  }
  run.steps = checkpoint.steps;
  run.groupIndex = checkpoint.groupIndex;
  run.stateName = checkpoint.stateName;
  return checkpoint.steps;
}

void RunHistory::bringTo(const StateTable& table, RunState& run,
                         int64_t target) const {
  restore(target, run);
  while (run.steps < target) step(table, run);
}
