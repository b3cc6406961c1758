// What the command line asks of the pictures mode (app/pictures/pictures.h):
// which picture, and for --trace, where it goes and the step limit. A new
// option of the pictures gets its field here, and app/cli/main.cc fills it
// from the Options.
#ifndef MULTITAPE_APP_PICTURES_PICTURES_SETTINGS_H_
#define MULTITAPE_APP_PICTURES_PICTURES_SETTINGS_H_

#include <cstdint>

#include "app/task/run_failure.h"

struct PicturesSettings {
  // The task directory as named, for explanations; null: the current one.
  const char* taskDir = nullptr;
  // --dot: the state diagram on standard output.
  bool dot = false;
  // --trace: the picture of the run goes to this file, a native path
  // relative to the directory the program started in; null: no trace.
  const char* traceFile = nullptr;
  // A trace fails after this many steps (--max-steps).
  int64_t maxSteps = kDefaultStepLimit;
  // Print what a failure comes from after its message (--explain).
  bool explain = false;
};

#endif  // MULTITAPE_APP_PICTURES_PICTURES_SETTINGS_H_
