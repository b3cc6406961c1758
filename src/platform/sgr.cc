/*
 * Builds the terminal sequence for a console attribute: formatSgr writes a reset, then a
 * foreground code from the attribute's low four bits and a background code from the next four,
 * each swapping the console's red and blue bits.
 */
#include "platform/sgr.h"

namespace platform {
namespace {

int colourOffset(unsigned v) {
  // Console bits are blue 1, green 2, red 4, while ANSI offsets are red 1, green 2, blue 4; value
  // 9 (bright blue) gives offset 4, so foreground 94.
  return (v & 4 ? 1 : 0) + (v & 2 ? 2 : 0) + (v & 1 ? 4 : 0);
}

char* putNumber(char* out, int n) {
  if (n >= 100) *out++ = static_cast<char>('0' + n / 100);
  if (n >= 10) *out++ = static_cast<char>('0' + n / 10 % 10);
  *out++ = static_cast<char>('0' + n % 10);
  return out;
}

}  // namespace

int foregroundCode(unsigned v) {
  return (v & 8 ? 90 : 30) + colourOffset(v);
}

int backgroundCode(unsigned v) {
  return (v & 8 ? 100 : 40) + colourOffset(v);
}

size_t formatSgr(uint16_t attribute, char* out) {
  char* p = out;
  *p++ = '\x1b';
  *p++ = '[';
  *p++ = '0';
  *p++ = ';';
  p = putNumber(p, foregroundCode(attribute & 0x0F));
  *p++ = ';';
  p = putNumber(p, backgroundCode((attribute >> 4) & 0x0F));
  *p++ = 'm';
  return static_cast<size_t>(p - out);
}

}  // namespace platform
