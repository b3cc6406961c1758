#include "app/machine.h"

Machine::Machine()
    : currentGroup(0),
      tapeCount(0),
      workTapeCount(0),
      delayMs(0),
      currentState(nullptr),
      stepMode(true),
      stepLimit(0) {
  console.init();
}

Machine::~Machine() {
  output.release();
  tapes.clear();
  currentSymbols.release();
  groups.clear();
}
