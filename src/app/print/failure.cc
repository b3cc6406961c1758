/*
 * Prints a caught Failure through the platform's output calls, its explanation only on request.
 */
#include "app/print/failure.h"

#include "platform/platform.h"

void printFailure(const Failure& failure, bool explain) {
  platform::write("\a\n\n");
  platform::write(failure.message());
  platform::write("\n");
  // The Printout writes itself, after the message's own line.
  if (explain) failure.explanation().print();
}
