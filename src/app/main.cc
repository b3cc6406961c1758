// multitape: a console simulator for multi-tape Turing machines. It takes no
// arguments; the task is named in .\work\option.txt.
#include "app/machine.h"
#include "app/run_sequence.h"
#include "app/task_loader.h"
#include "foundation/text.h"
#include "platform/platform.h"

namespace {

// Loads and runs the task. The Machine is torn down before this returns,
// also when a failure message leaves it; the message is returned then.
const char* runWholeTask() {
  try {
    Machine machine;
    Text rulesName;
    Text outputName;
    loadTask(machine, rulesName, outputName);
    runTask(machine, rulesName, outputName);
  } catch (const char* message) {
    return message;
  }
  return nullptr;
}

}  // namespace

int main() {
  platform::start();
  int status = 0;
  if (const char* message = runWholeTask()) {
    platform::write("\a\n\n");
    platform::write(message);
    platform::write("\n");
    status = 1;
  }
  platform::write("\n\npress SPACE\n");
  while (platform::readKey() != 32) {
  }
  return platform::finish(status);
}
