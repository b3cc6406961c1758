// The debugger's moves on a long run of the counter workload, in the
// process and without a screen: the same DebugRun the keys drive.
//
//   debug_benchmark ends BITS M      the counter (BITS bits, 2^M
//                                    increments) run to its end: the
//                                    run's steps, runToEnd's seconds, and
//                                    the debugger's continue to a
//                                    breakpoint on the last step's rule
//   debug_benchmark moves BITS M     at the end of that run: the longest
//                                    and the mean time of b, of g to a
//                                    random step, of r to the nearest
//                                    breakpoint, and of r back to a
//                                    breakpoint at step 0 only; the
//                                    history's bytes
//
// Times are wall-clock seconds, the best of three for the runs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/debug/debug_run.h"
#include "counter_rules.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "machine/breakpoints.h"
#include "machine/engine.h"
#include "machine/rules_parser.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

namespace {

typedef std::chrono::steady_clock Clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A counter machine, its table and a run at step 0.
struct Counter {
  StateTable table{1, 1};
  RunState run;
};

std::unique_ptr<Counter> loadCounter(const CounterShape& shape) {
  std::unique_ptr<Counter> counter(new Counter());
  addWorkTapes(counter->run, 1);
  Text rules(counterRules(shape).c_str());
  TokenReader reader(rules);
  parseRules(reader, counter->table);
  prepareTable(counter->table);
  startRun(counter->run, counter->table);
  return counter;
}

int32_t groupNamed(const StateTable& table, const char* name) {
  for (int32_t g = 0; g < table.groups.count(); ++g) {
    if (std::strcmp(table.groups[g]->name.data(), name) == 0) return g;
  }
  std::fprintf(stderr, "no state %s\n", name);
  std::exit(1);
}

bool anyPace(const RunState&) {
  return true;
}

// The rule of the counter's last step: inc on the left end.
void breakOnLastRule(const StateTable& table, Breakpoints& breakpoints) {
  int32_t inc = groupNamed(table, "inc");
  int32_t last = table.groups[inc]->transitions.count() - 1;
  breakpoints.setRule(inc, last, true);
}

void ends(const CounterShape& shape) {
  double toEnd = 1e9;
  double toBreak = 1e9;
  int64_t steps = 0;
  int64_t stoppedAt = 0;
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<Counter> plain = loadCounter(shape);
    Clock::time_point start = Clock::now();
    runToEnd(plain->table, plain->run, INT64_MAX);
    toEnd = std::min(toEnd, secondsSince(start));
    steps = plain->run.steps;

    std::unique_ptr<Counter> debugged = loadCounter(shape);
    Breakpoints breakpoints(debugged->table);
    breakOnLastRule(debugged->table, breakpoints);
    start = Clock::now();
    DebugRun run(debugged->table, debugged->run, breakpoints, 0);
    run.continueForward(anyPace);
    toBreak = std::min(toBreak, secondsSince(start));
    stoppedAt = run.stepNumber();
  }
  std::printf("%lld %.6f %lld %.6f\n", static_cast<long long>(steps), toEnd,
              static_cast<long long>(stoppedAt), toBreak);
}

struct Times {
  double longest = 0;
  double total = 0;
  int count = 0;
  void add(double t) {
    longest = std::max(longest, t);
    total += t;
    ++count;
  }
};

void print(const char* what, const Times& times) {
  std::printf("%s %.6f %.6f\n", what, times.longest, times.total / times.count);
}

void moves(const CounterShape& shape) {
  std::unique_ptr<Counter> counter = loadCounter(shape);
  Breakpoints breakpoints(counter->table);
  DebugRun run(counter->table, counter->run, breakpoints, 0);
  Clock::time_point start = Clock::now();
  run.continueForward(anyPace);
  double forward = secondsSince(start);
  int64_t end = run.stepNumber();
  std::printf("steps %lld %.6f\n", static_cast<long long>(end), forward);

  Times back;
  for (int i = 0; i < 100; ++i) {
    start = Clock::now();
    run.back();
    back.add(secondsSince(start));
  }
  print("back", back);

  std::mt19937_64 random(7);
  Times go;
  for (int i = 0; i < 100; ++i) {
    int64_t target = static_cast<int64_t>(random() % (end + 1));
    start = Clock::now();
    run.goTo(target, anyPace);
    go.add(secondsSince(start));
  }
  print("goto", go);

  // A breakpoint on the state inc holds once per increment.
  breakpoints.setState(groupNamed(counter->table, "inc"), true);
  run.goTo(end, anyPace);
  Times reverse;
  for (int i = 0; i < 100; ++i) {
    start = Clock::now();
    run.continueBack(anyPace);
    reverse.add(secondsSince(start));
  }
  print("reverse", reverse);

  // The only breakpoint on the start state, which holds at step 0 alone:
  // r from the end looks at every step of the run.
  breakpoints.setState(groupNamed(counter->table, "inc"), false);
  breakpoints.setState(groupNamed(counter->table, "q0"), true);
  run.goTo(end, anyPace);
  start = Clock::now();
  run.continueBack(anyPace);
  std::printf("reverse-whole %.6f %lld\n", secondsSince(start),
              static_cast<long long>(run.stepNumber()));
  const RunHistory& history = run.history();
  std::printf("history %zu %d %lld\n", history.bytes(), history.count(),
              static_cast<long long>(history.spacing()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ends|moves BITS M\n", argv[0]);
    return 2;
  }
  CounterShape shape;
  shape.bits = std::atoi(argv[2]);
  shape.increments = std::atoi(argv[3]);
  if (std::strcmp(argv[1], "ends") == 0) {
    ends(shape);
  } else {
    moves(shape);
  }
  return 0;
}
