/*
 * Masks bytes that could act as control codes as '?', with one rule for terminals and a looser one
 * for consoles that show high bytes, and streams file content through a stack buffer to a device
 * writer, piece by piece.
 */
#include "platform/control_bytes.h"

namespace platform {
namespace {

// Bytes that stand for themselves on a terminal.
inline bool isUnmaskedOnTerminal(unsigned char c) {
  return c >= 0x20 && c <= 0x7E;
}

// The same for a console that shows 0x80..0xFF as characters.
inline bool isUnmaskedOnConsole(unsigned char c) {
  return c >= 0x20 && c != 0x7F;
}

}  // namespace

void maskUserBytes(const char* from, size_t n, char* to, bool keepHighBytes) {
  if (keepHighBytes) {
    for (size_t i = 0; i < n; ++i) {
      unsigned char c = static_cast<unsigned char>(from[i]);
      to[i] = isUnmaskedOnConsole(c) ? static_cast<char>(c) : '?';
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      unsigned char c = static_cast<unsigned char>(from[i]);
      to[i] = isUnmaskedOnTerminal(c) ? static_cast<char>(c) : '?';
    }
  }
}

bool writeMaskedToDevice(const char* bytes, size_t n, bool keepHighBytes,
                         DeviceWriter writePiece, intptr_t device) {
  char masked[4096];
  while (n > 0) {
    // At most 4096 bytes per piece: 10000 bytes go out as 4096, 4096 and 1808.
    size_t take = n < sizeof masked ? n : sizeof masked;
    maskUserBytes(bytes, take, masked, keepHighBytes);
    for (size_t i = 0; i < take; ++i) {
      // Masking turned each line feed into '?'; the original bytes bring it back.
      if (bytes[i] == '\n') masked[i] = '\n';
    }
    if (!writePiece(device, masked, take)) return false;
    bytes += take;
    n -= take;
  }
  return true;
}

}  // namespace platform
