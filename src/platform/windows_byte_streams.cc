/*
 * Passes raw bytes through standard input and output: startByteStreams sets both to binary mode so
 * no line ends are translated, and each _read or _write gets at most INT_MAX bytes.
 */
#include <fcntl.h>
#include <io.h>

#include <climits>

#include "platform/byte_streams.h"

namespace platform {

void startByteStreams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
}

int64_t readStandardInput(char* into, size_t n) {
  unsigned int most = n > INT_MAX ? INT_MAX : static_cast<unsigned int>(n);
  int got = _read(0, into, most);
  return got < 0 ? -1 : got;
}

bool writeStandardOutput(const char* bytes, size_t n) {
  while (n > 0) {
    unsigned int most = n > INT_MAX ? INT_MAX : static_cast<unsigned int>(n);
    int put = _write(1, bytes, most);
    if (put <= 0) return false;
    bytes += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace platform
