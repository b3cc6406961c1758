// The counter workload: a binary counter on a work tape that counts up from
// 2^B - 2^M until the carry reaches the left end, so it makes 2^M increments
// of about 2B steps each. Used by the task generator and the benchmarks.
#ifndef MULTITAPE_BENCH_COUNTER_RULES_H_
#define MULTITAPE_BENCH_COUNTER_RULES_H_

#include <cstdint>
#include <string>

struct CounterShape {
  int bits = 64;            // B: counter cells 1..B, end mark in cell B + 1
  int increments = 12;      // M: the run makes 2^M increments
  int32_t extraStates = 0;  // states that never run, after the start rule
  int tapes = 1;            // all work tapes; tapes 1.. follow tape 0's head
};

// The rules text. The first rule is the start state's; then the extra
// states, the initial pass that writes the counter and the end mark, and
// the counting states (scan right, increment, return left).
std::string counterRules(const CounterShape& shape);

// Writes a task directory: work/option.txt naming task.txt, which names
// rules.txt, no input tapes (an empty tapes.txt), the work tapes, out.txt
// and delay 0. False when a file cannot be written.
bool writeCounterTask(const std::string& directory, const CounterShape& shape);

#endif  // MULTITAPE_BENCH_COUNTER_RULES_H_
