#include "platform/ansi.h"

namespace platform {
namespace ansi {
namespace {

int colourOffset(unsigned v) {
  return (v & 4 ? 1 : 0) + (v & 2 ? 2 : 0) + (v & 1 ? 4 : 0);
}

char* putDecimal(char* out, unsigned n) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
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

size_t formatColourChange(uint16_t from, uint16_t to, char* out) {
  int foreground = foregroundCode(to & 0x0F);
  int background = backgroundCode((to >> 4) & 0x0F);
  bool foregroundChanges = foreground != foregroundCode(from & 0x0F);
  bool backgroundChanges = background != backgroundCode((from >> 4) & 0x0F);
  if (!foregroundChanges && !backgroundChanges) return 0;
  char* p = putIntroducer(out);
  if (foregroundChanges) p = putDecimal(p, static_cast<unsigned>(foreground));
  if (foregroundChanges && backgroundChanges) *p++ = ';';
  if (backgroundChanges) p = putDecimal(p, static_cast<unsigned>(background));
  *p++ = 'm';
  return static_cast<size_t>(p - out);
}

size_t formatCursorPositionShort(uint16_t column, uint16_t row, char* out) {
  if (column != 0) return formatCursorPosition(column, row, out);
  char* p = putIntroducer(out);
  if (row != 0) p = putDecimal(p, static_cast<unsigned>(row) + 1);
  *p++ = 'H';
  return static_cast<size_t>(p - out);
}

size_t formatCursorStep(char direction, unsigned n, char* out) {
  char* p = putIntroducer(out);
  if (n != 1) p = putDecimal(p, n);
  *p++ = direction;
  return static_cast<size_t>(p - out);
}

}  // namespace ansi
}  // namespace platform
