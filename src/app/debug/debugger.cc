#include "app/debug/debugger.h"

#include <charconv>
#include <system_error>

#include "app/debug/debug_view.h"
#include "app/debug/status_line.h"
#include "app/print/quoting.h"
#include "app/task/run_failure.h"
#include "platform/platform.h"

namespace {

// The view while continuing: at most this often.
const std::chrono::milliseconds kViewInterval(1000 / 30);

const int kBackspace = 8;
const int kDelete = 127;
// The most digits of a step to go to: any more would not fit a step count.
const size_t kMostDigits = 18;

bool isEnter(int key) {
  return key == '\r' || key == '\n';
}

}  // namespace

Debugger::Debugger(Task& task, BreakList& breaks, int64_t stepLimit,
                   int32_t delayMs)
    : task_(task),
      breaks_(breaks),
      stepLimit_(stepLimit),
      delayMs_(delayMs),
      run_(task.table, task.run, breaks.breakpoints(), stepLimit) {
  console_.init();
}

Leaving Debugger::run() {
  console_.clearScreen();
  show();
  for (;;) {
    int key = platform::readCommand();
    if (key == 'q' || key == platform::kEndOfKeys) return Leaving::kQuit;
    if (key == 'x' && run_.atEnd()) return Leaving::kAtEnd;
    handle(key);
  }
}

// Does what the key asks and draws the view it leads to; other keys do
// nothing.
void Debugger::handle(int key) {
  if (key == 'n' || isEnter(key) || key == platform::kRightKey) {
    run_.forward();
    showStep();
  } else if (key == 'b' || key == platform::kLeftKey) {
    run_.back();
    showStep();
  } else if (key == 'c') {
    run_.continueForward(paceFor("continuing: any key stops"));
    show();
  } else if (key == 'r') {
    run_.continueBack(paceFor("going back: any key stops"));
    show();
  } else if (key == 'g') {
    int64_t target = 0;
    if (readTarget(&target)) {
      run_.goTo(target, paceFor("going to step " + withThousands(target) +
                                ": any key stops"));
    }
    show();
  } else if (key == 'B' && !halted(run_.run())) {
    breaks_.toggleState(run_.run().groupIndex);
    show();
  } else if (key == '?') {
    help_ = true;
    show();
  } else if (key == platform::kWindowChanged) {
    show();
  }
}

// The view of a single step is followed by the pause, as in a run.
void Debugger::showStep() {
  show();
  platform::pause(delayMs_);
}

void Debugger::show(const std::string& doing) {
  showRun(run_.run(), run_.rule(), doing);
  help_ = false;
}

void Debugger::showRun(const RunState& run, int32_t rule,
                       const std::string& doing) {
  followWindow(console_);
  Printout placed;
  breaks_.describe(placed);
  std::string keys = doing;
  std::string shortKeys = doing;
  if (doing.empty()) {
    keys = run_.atEnd() ? kEndKeys : kSteppingKeys;
    shortKeys = run_.atEnd() ? kShortEndKeys : kShortSteppingKeys;
  }
  Printout status =
      statusLine(run.steps, where(run, rule), placed, breaks_.size(), keys,
                 shortKeys, statusColumns());
  drawDebugView(task_.table, run, rule, lines(), status, console_);
}

// What the status line says after the step: the place of the rule about
// to be applied, or how the run ends here.
Printout Debugger::where(const RunState& run, int32_t rule) const {
  Printout where;
  if (rule >= 0) {
    breaks_.placeOf(*task_.table.groups[run.groupIndex]->transitions[rule],
                    where);
  }
  if (!run_.atEnd()) return where;
  if (halted(run)) {
    where.programText("halted after " +
                      countedWithThousands(run.steps, "step", "steps"));
  } else {
    // The views count the steps taken; the failing one is the next, as
    // the failure's explanation says.
    if (!where.empty()) where.programText("  ");
    where.programText(run_.ending().outcome == StepOutcome::kStepLimit
                          ? std::string("failed at the step limit")
                          : "failed in step " + withThousands(run.steps + 1));
  }
  return where;
}

// The lines above the status line: the keys after `?`, and at a failing
// end the failure line and where it comes from.
std::vector<Printout> Debugger::lines() const {
  std::vector<Printout> lines;
  if (help_) {
    for (const std::string& text : keyHelp()) {
      lines.emplace_back();
      lines.back().programText(text);
    }
  }
  if (run_.atEnd() && endFailed()) {
    Failure failure = endFailure();
    lines.emplace_back();
    lines.back().programText(failure.message());
    lines.push_back(failure.explanation());
  }
  return lines;
}

bool Debugger::endFailed() const {
  return run_.endKnown() && run_.ending().outcome != StepOutcome::kHalted;
}

Failure Debugger::endFailure() const {
  return *runFailure(task_, run_.ending(), stepLimit_);
}

// g NUMBER Enter: the digits typed show on the status line; Enter goes,
// any other key (Escape) gives up. Blanks and commas may stand between
// the digits; Backspace takes the last one back.
bool Debugger::readTarget(int64_t* target) {
  std::string digits;
  for (;;) {
    // In plain mode only the view it leads to is printed.
    if (statusColumns() > 0) show("go to step: " + digits);
    int key = platform::readCommand();
    if (key >= '0' && key <= '9') {
      if (digits.size() < kMostDigits) digits += static_cast<char>(key);
    } else if (key == kBackspace || key == kDelete) {
      if (!digits.empty()) digits.pop_back();
    } else if (isEnter(key)) {
      const char* end = digits.data() + digits.size();
      std::from_chars_result read =
          std::from_chars(digits.data(), end, *target);
      return !digits.empty() && read.ec == std::errc();
    } else if (key != ' ' && key != ',' && key != platform::kWindowChanged) {
      return false;
    }
  }
}

// While continuing: every kViewInterval the view of the step reached,
// and a look for a key, which stops the run (and is taken).
DebugRun::Pace Debugger::paceFor(const std::string& doing) {
  nextLook_ = std::chrono::steady_clock::now() + kViewInterval;
  return [this, doing](const RunState& run) {
    std::chrono::steady_clock::time_point now =
        std::chrono::steady_clock::now();
    if (now < nextLook_) return true;
    nextLook_ = now + kViewInterval;
    if (platform::keyWaiting()) {
      platform::readCommand();
      return false;
    }
    if (statusColumns() > 0) {
      int32_t rule = halted(run) ? kNoRuleIndex : chooseRule(task_.table, run);
      showRun(run, rule, doing);
    }
    return true;
  };
}
