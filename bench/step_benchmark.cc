// Micro benchmarks of the hot path: the engine's step without the display,
// a whole counter run with output captured in memory, one step view, and
// parsing a rules file with many states.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/run/screen_run.h"
#include "app/run/step_loop.h"
#include "console/display.h"
#include "counter_rules.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"
#include "machine/engine.h"
#include "machine/rules_parser.h"
#include "machine/run_state.h"
#include "platform/platform.h"

namespace {

// A counter machine ready for its first step, as the run sequence leaves it.
std::unique_ptr<ScreenRun> loadCounter(const CounterShape& shape) {
  std::unique_ptr<ScreenRun> machine(new ScreenRun());
  machine->task.table.tapeCount = shape.tapes;
  machine->task.table.workTapeCount = shape.tapes;
  addWorkTapes(machine->task.run, shape.tapes);
  Text rules(counterRules(shape).c_str());
  TokenReader reader(rules);
  parseRules(reader, machine->task.table);
  prepareTable(machine->task.table);
  startRun(machine->task.run, machine->task.table);
  machine->stepMode = false;
  return machine;
}

// The steps of a whole run of the counter.
int64_t stepsOf(const CounterShape& shape) {
  std::unique_ptr<ScreenRun> machine = loadCounter(shape);
  runToEnd(machine->task.table, machine->task.run, INT64_MAX);
  return machine->task.run.steps;
}

CounterShape shapeOf(const benchmark::State& state) {
  CounterShape shape;
  shape.increments = 8;
  shape.extraStates = static_cast<int32_t>(state.range(0));
  shape.tapes = static_cast<int>(state.range(1));
  return shape;
}

// Steps without any display: rule choice, writes, moves, next group.
void BM_StepWithoutDisplay(benchmark::State& state) {
  CounterShape shape = shapeOf(state);
  int64_t steps = 0;
  std::unique_ptr<ScreenRun> machine;
  for (auto _ : state) {
    state.PauseTiming();
    machine = loadCounter(shape);  // the old one is torn down untimed
    state.ResumeTiming();
    runToEnd(machine->task.table, machine->task.run, INT64_MAX);
    steps += machine->task.run.steps;
    benchmark::DoNotOptimize(machine->task.run.tapes[0]->cells.data());
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepWithoutDisplay)
    ->Args({0, 1})
    ->Args({10000, 1})
    ->Args({0, 3})
    ->Unit(benchmark::kMillisecond);

// The engine's whole run, output collected in memory (plain or terminal).
void BM_Run(benchmark::State& state) {
  CounterShape shape = shapeOf(state);
  bool terminal = state.range(2) != 0;
  int64_t stepsPerRun = stepsOf(shape);
  int64_t steps = 0;
  int64_t bytes = 0;
  std::unique_ptr<ScreenRun> machine;
  for (auto _ : state) {
    state.PauseTiming();
    platform::startCapture(terminal, 120, 40);
    machine = loadCounter(shape);
    state.ResumeTiming();
    runStepLoop(*machine);
    state.PauseTiming();
    bytes += static_cast<int64_t>(platform::takeCaptured().size());
    state.ResumeTiming();
    steps += stepsPerRun;
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps),
                                                 benchmark::Counter::kIsRate);
  state.counters["bytes/step"] = static_cast<double>(bytes) / steps;
}
BENCHMARK(BM_Run)->Args({0, 1, 0})->Args({0, 1, 1})->Args({0, 3, 1})->Unit(
    benchmark::kMillisecond);

// One step view of the counter in mid-run, in terminal or plain mode.
void BM_ShowStep(benchmark::State& state) {
  CounterShape shape = shapeOf(state);
  bool terminal = state.range(2) != 0;
  platform::startCapture(terminal, 120, 40);
  std::unique_ptr<ScreenRun> machine = loadCounter(shape);
  runToEnd(machine->task.table, machine->task.run, 1000);
  const StateGroup& group =
      *machine->task.table.groups[machine->task.run.groupIndex];
  int32_t t = chooseRule(machine->task.table, machine->task.run);
  int64_t views = 0;
  for (auto _ : state) {
    showStep(group, t, machine->task.run.tapes, machine->console);
    if (++views % 1024 == 0) platform::takeCaptured();
  }
  state.SetItemsProcessed(views);
  platform::takeCaptured();
}
BENCHMARK(BM_ShowStep)->Args({0, 1, 1})->Args({0, 1, 0})->Args({0, 3, 1});

// Parsing a rules file with many states that never run, and preparing the
// table (second argument 1) or not (0).
void BM_ParseRules(benchmark::State& state) {
  CounterShape shape;
  shape.extraStates = static_cast<int32_t>(state.range(0));
  Text rules(counterRules(shape).c_str());
  for (auto _ : state) {
    StateTable table(1, 1);
    TokenReader reader(rules);
    parseRules(reader, table);
    if (state.range(1) != 0) prepareTable(table);
    benchmark::DoNotOptimize(table.groups.count());
    state.PauseTiming();
    table.groups.clear();
    state.ResumeTiming();
  }
  state.counters["states"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ParseRules)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
