/*
 * Writes SGR and CUP sequences into a caller's buffer as introducer, decimal parameters and final
 * byte, and returns how many bytes were written; the colour helpers turn console colour bits into
 * ANSI codes.
 */
#include "platform/ansi.h"

#include <charconv>

namespace platform {
namespace ansi {
namespace {

int colourOffset(unsigned v) {
  // Console bits are blue 1, green 2, red 4, while ANSI orders red 1, green 2, blue 4, so the bits
  // are reversed: 6 (red and green) gives 3, yellow.
  return (v & 4 ? 1 : 0) + (v & 2 ? 2 : 0) + (v & 1 ? 4 : 0);
}

// n in decimal: at most 10 digits.
char* putDecimal(char* out, unsigned n) {
  return std::to_chars(out, out + 10, n).ptr;
}

char* putIntroducer(char* out) {
  *out++ = '\x1b';
  *out++ = '[';
  return out;
}

}  // namespace

int foregroundCode(unsigned v) {
  return (v & 8 ? 90 : 30) + colourOffset(v);
}

int backgroundCode(unsigned v) {
  return (v & 8 ? 100 : 40) + colourOffset(v);
}

size_t formatColours(uint16_t attribute, char* out) {
  char* p = putIntroducer(out);
  *p++ = '0';
  *p++ = ';';
  p = putDecimal(p, static_cast<unsigned>(foregroundCode(attribute & 0x0F)));
  *p++ = ';';
  p = putDecimal(
      p, static_cast<unsigned>(backgroundCode((attribute >> 4) & 0x0F)));
  *p++ = 'm';
  return static_cast<size_t>(p - out);
}

size_t formatCursorPosition(uint16_t column, uint16_t row, char* out) {
  char* p = putIntroducer(out);
  p = putDecimal(p, static_cast<unsigned>(row) + 1);
  *p++ = ';';
  p = putDecimal(p, static_cast<unsigned>(column) + 1);
  *p++ = 'H';
  return static_cast<size_t>(p - out);
}

}  // namespace ansi
}  // namespace platform
