/*
 * Initializes the console as soon as the ScreenRun exists, before any step is drawn.
 */
#include "app/run/screen_run.h"

ScreenRun::ScreenRun() {
  console.init();
}
