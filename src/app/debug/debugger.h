// Debugger: one session of the debugger on the screen, from the first view
// to the key that leaves: the task's run under the debugger (DebugRun),
// its breakpoints (BreakList), the console, and what each key does.
//
// Keys: n, Enter or Right: one step; b or Left: one step back; c and r:
// continue forward or back (any key stops); g NUMBER Enter: go to that
// step; B: a breakpoint on the state, or none; ?: every key; x at the
// run's end: leave; q: quit. Each key that does something draws the view
// it leads to; other keys are ignored. While continuing, the view is
// drawn at most 30 times a second (terminal mode), each time a real step
// of the run; in plain mode only the view where it stops.
#ifndef MULTITAPE_APP_DEBUG_DEBUGGER_H_
#define MULTITAPE_APP_DEBUG_DEBUGGER_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/debug/break_list.h"
#include "app/debug/debug_run.h"
#include "app/print/failure.h"
#include "app/print/printout.h"
#include "app/task/task.h"
#include "console/console_surface.h"

// How a session ended.
enum class Leaving {
  kQuit,   // q, or the end of the keys: no output file
  kAtEnd,  // x at the run's end
};

class Debugger {
 public:
  // The task's run must stand at step 0. stepLimit: --max-steps, or 0;
  // delayMs: the pause after the view of a single step.
  Debugger(Task& task, BreakList& breaks, int64_t stepLimit, int32_t delayMs);
  Debugger(const Debugger&) = delete;
  Debugger& operator=(const Debugger&) = delete;

  // Draws the first view, then reads keys until one leaves.
  Leaving run();

  const DebugRun& debugRun() const { return run_; }
  // The failure the run ends with, at a failing end.
  Failure endFailure() const;
  bool endFailed() const;

 private:
  void handle(int key);
  void show(const std::string& doing = std::string());
  void showStep();
  void showRun(const RunState& run, int32_t rule, const std::string& doing);
  Printout where(const RunState& run, int32_t rule) const;
  std::vector<Printout> lines() const;
  bool readTarget(int64_t* target);
  DebugRun::Pace paceFor(const std::string& doing);

  Task& task_;
  BreakList& breaks_;
  int64_t stepLimit_;
  int32_t delayMs_;
  DebugRun run_;
  ConsoleSurface console_;
  bool help_ = false;
  std::chrono::steady_clock::time_point nextLook_;
};

#endif  // MULTITAPE_APP_DEBUG_DEBUGGER_H_
