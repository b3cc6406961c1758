#include "app/machine.h"

Machine::Machine() : delayMs(0), stepMode(true), stepLimit(0) {
  console.init();
}
