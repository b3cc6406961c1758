#include "app/entry.h"

#include "app/machine.h"
#include "app/run_sequence.h"
#include "app/task_loader.h"
#include "foundation/text.h"

const char* runWholeTask(int64_t stepLimit) {
  try {
    Machine machine;
    machine.stepLimit = stepLimit;
    Text rulesName;
    Text outputName;
    loadTask(machine, rulesName, outputName);
    runTask(machine, rulesName, outputName);
  } catch (const char* message) {
    return message;
  }
  return nullptr;
}
