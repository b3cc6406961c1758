// make_counter_task DIR [-m M] [-b BITS] [-x EXTRA_STATES] [-t TAPES]
// Writes a counter task directory (see counter_rules.h); run multitape in it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "counter_rules.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s DIR [-m M] [-b BITS] [-x EXTRA] [-t TAPES]\n",
                 argv[0]);
    return 2;
  }
  CounterShape shape;
  for (int i = 2; i + 1 < argc; i += 2) {
    long value = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "-m") == 0)
      shape.increments = static_cast<int>(value);
    if (std::strcmp(argv[i], "-b") == 0) shape.bits = static_cast<int>(value);
    if (std::strcmp(argv[i], "-x") == 0)
      shape.extraStates = static_cast<int32_t>(value);
    if (std::strcmp(argv[i], "-t") == 0) shape.tapes = static_cast<int>(value);
  }
  if (!writeCounterTask(argv[1], shape)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
