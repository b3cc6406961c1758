/*
 * Byte streams on standard input and output: reads retry when a signal interrupts them, and writes
 * loop until every byte is out or one fails.
 */
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "platform/byte_streams.h"

namespace platform {

void startByteStreams() {
  // With SIGPIPE ignored, a write to a pipe whose reader left fails with EPIPE instead of ending
  // the program.
  signal(SIGPIPE, SIG_IGN);
}

int64_t readStandardInput(char* into, size_t n) {
  for (;;) {
    ssize_t got = read(STDIN_FILENO, into, n);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

bool writeStandardOutput(const char* bytes, size_t n) {
  while (n > 0) {
    ssize_t put = write(STDOUT_FILENO, bytes, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace platform
