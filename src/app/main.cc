// multitape: a console simulator for multi-tape Turing machines. It takes no
// arguments; the task is named in .\work\option.txt.
#include "app/entry.h"
#include "platform/platform.h"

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
  while (platform::readKey() != platform::kSpaceKey) {
  }
  return platform::finish(status);
}
