#include "console/console_surface.h"

#include "platform/platform.h"

namespace {

const uint16_t kPalette[16] = {15, 0, 12, 10, 9,  4, 2, 1,
                               7,  8, 14, 13, 11, 6, 5, 3};

}  // namespace

uint16_t paletteColour(unsigned index) {
  return kPalette[index & 15];
}

uint16_t colorsAttribute(uint16_t current, unsigned foreground,
                         unsigned background) {
  uint16_t attribute = foreground <= 15 ? kPalette[foreground]
                                        : static_cast<uint16_t>(current | 0x0F);
  if (background == 0 || (background >= 2 && background <= 15)) {
    attribute = static_cast<uint16_t>(attribute | (kPalette[background] << 4));
  }
  return attribute;
}

void ConsoleSurface::init() {
  attribute = platform::startAttribute();
}

void ConsoleSurface::setCursor(int32_t column, int32_t row) {
  cursorColumn = static_cast<int16_t>(static_cast<uint16_t>(column));
  cursorRow = static_cast<int16_t>(static_cast<uint16_t>(row));
  platform::moveCursor(cursorColumn, cursorRow);
}

void ConsoleSurface::setColors(unsigned foreground, unsigned background) {
  attribute = colorsAttribute(attribute, foreground, background);
  platform::applyAttribute(attribute);
}

void ConsoleSurface::padLine() {
  platform::padLine();
}

void ConsoleSurface::clearScreen() {
  cursorColumn = 0;
  cursorRow = 0;
  platform::clearScreen(attribute);
}
