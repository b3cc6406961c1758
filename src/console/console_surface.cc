/*
 * Turns palette indices into console colour attributes and passes cursor moves, colours and
 * clearing to the platform layer. An attribute holds the foreground colour in its low four bits
 * and the background in the four above them. ConsoleSurface keeps the current attribute: init
 * takes it from the platform and setColors replaces it. init must therefore run before colours
 * change, and clearScreen paints with whatever was set last.
 */
#include "console/console_surface.h"

#include "platform/platform.h"

namespace {

// The bits of a console colour value.
constexpr uint16_t kBlueBit = 1;
constexpr uint16_t kGreenBit = 2;
constexpr uint16_t kRedBit = 4;
constexpr uint16_t kIntense = 8;

// The colour value of each palette index, in the order of enum Palette.
const uint16_t kPalette[kPaletteSize] = {
    kIntense | kRedBit | kGreenBit | kBlueBit,  // kBrightWhite
    0,                                          // kBlack
    kIntense | kRedBit,                         // kBrightRed
    kIntense | kGreenBit,                       // kBrightGreen
    kIntense | kBlueBit,                        // kBrightBlue
    kRedBit,                                    // kRed
    kGreenBit,                                  // kGreen
    kBlueBit,                                   // kBlue
    kRedBit | kGreenBit | kBlueBit,             // kWhite
    kIntense,                                   // kGrey
    kIntense | kRedBit | kGreenBit,             // kYellow
    kIntense | kRedBit | kBlueBit,              // kBrightMagenta
    kIntense | kGreenBit | kBlueBit,            // kBrightCyan
    kRedBit | kGreenBit,                        // kDarkYellow
    kRedBit | kBlueBit,                         // kMagenta
    kGreenBit | kBlueBit,                       // kCyan
};

}  // namespace

// The index wraps round the palette, so any index gives a colour.
uint16_t paletteColour(unsigned index) {
  return kPalette[index % kPaletteSize];
}

uint16_t colorsAttribute(uint16_t current, unsigned foreground,
                         unsigned background) {
  // A foreground outside the palette keeps the current attribute and sets all four foreground bits
  // to bright white, keeping the current background. Example: current 0x10 gives 0x1F.
  uint16_t attribute =
      foreground < kPaletteSize
          ? kPalette[foreground]
          : static_cast<uint16_t>(current | kPalette[kBrightWhite]);
  // The background goes four bits up. Black adds nothing, and an out-of-range background leaves
  // what the foreground step gave. Example: kRed (4) on kBlue (1) gives 4 | 0x10 = 0x14.
  if (background < kPaletteSize && background != kBlack) {
    attribute = static_cast<uint16_t>(attribute | (kPalette[background] << 4));
  }
  return attribute;
}

void ConsoleSurface::init() {
  attribute = platform::startAttribute();
}

void ConsoleSurface::setCursor(int32_t column, int32_t row) {
  // Column and row are narrowed to 16 bits, the width the platform call takes.
  platform::moveCursor(static_cast<int16_t>(static_cast<uint16_t>(column)),
                       static_cast<int16_t>(static_cast<uint16_t>(row)));
}

void ConsoleSurface::setColors(unsigned foreground, unsigned background) {
  attribute = colorsAttribute(attribute, foreground, background);
  platform::applyAttribute(attribute);
}

void ConsoleSurface::padLine() {
  platform::padLine();
}

void ConsoleSurface::clearScreen() {
  platform::clearScreen(attribute);
}
