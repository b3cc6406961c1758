/*
 * Starts in step mode with no delay, no step limit and the current task directory, then
 * initializes the console.
 */
#include "app/machine.h"

Machine::Machine()
    : delayMs(0),
      stepMode(true),
      stepLimit(0),
      stepLimitFails(false),
      taskDir(nullptr) {
  console.init();
}
