// What the command line changes in the debugger (app/debug/debug.h): the
// options of the debug mode. app/cli/main.cc fills it from the Options.
#ifndef MULTITAPE_APP_DEBUG_DEBUG_SETTINGS_H_
#define MULTITAPE_APP_DEBUG_DEBUG_SETTINGS_H_

#include <cstdint>
#include <string>
#include <vector>

struct DebugSettings {
  // The task directory as named, for explanations; null: the current one.
  const char* taskDir = nullptr;
  // Above 0: the run fails once it has taken that many steps without
  // halting (--max-steps).
  int64_t maxSteps = 0;
  // 0 or more: the pause after each view of a single step, in place of
  // the task file's delay (--delay).
  int32_t delayMs = -1;
  // The values of --break, in order: a state, a line of the rules file,
  // or FILE:LINE.
  std::vector<std::string> breaks;
};

#endif  // MULTITAPE_APP_DEBUG_DEBUG_SETTINGS_H_
