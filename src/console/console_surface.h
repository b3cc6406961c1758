// ConsoleSurface: the program's handle on the console for what is not plain
// text: the cursor, the colours (palette indices 0..15) and blank filling.
// It keeps the attribute; where the cursor stands, the platform layer
// knows (platform/output_buffer.h).
#ifndef MULTITAPE_CONSOLE_CONSOLE_SURFACE_H_
#define MULTITAPE_CONSOLE_CONSOLE_SURFACE_H_

#include <cstdint>

// The palette: the indices setColors takes, 0..15. The display uses bright
// white, black, bright red and yellow.
enum Palette : unsigned {
  kBrightWhite = 0,     // red + green + blue, intense
  kBlack = 1,           // no colour
  kBrightRed = 2,       // red, intense
  kBrightGreen = 3,     // green, intense
  kBrightBlue = 4,      // blue, intense
  kRed = 5,             // red
  kGreen = 6,           // green
  kBlue = 7,            // blue
  kWhite = 8,           // red + green + blue: light grey
  kGrey = 9,            // intensity alone: dark grey
  kYellow = 10,         // red + green, intense
  kBrightMagenta = 11,  // red + blue, intense
  kBrightCyan = 12,     // green + blue, intense
  kDarkYellow = 13,     // red + green: brown
  kMagenta = 14,        // red + blue
  kCyan = 15,           // green + blue
};
constexpr unsigned kPaletteSize = 16;

// The console colour value (1 blue, 2 green, 4 red, 8 intensity) of a
// palette index 0..15.
uint16_t paletteColour(unsigned index);

// The attribute setColors derives from the current one.
uint16_t colorsAttribute(uint16_t current, unsigned foreground,
                         unsigned background);

class ConsoleSurface {
 public:
  ConsoleSurface() : attribute(0) {}

  // Reads the console's attribute at start.
  void init();
  // Places the cursor at the low 16 bits of each coordinate, taken as a
  // signed console coordinate (a negative one places nothing).
  void setCursor(int32_t column, int32_t row);
  // Foreground index 0..15 replaces the whole attribute with that
  // foreground on black; above 15 (or negative) keeps the old attribute and
  // makes the foreground bright white. Background 0 or 2..15 is added to the
  // low byte; 1 or above 15 adds nothing.
  void setColors(unsigned foreground, unsigned background);
  // Blanks from the cursor to the window width.
  void padLine();
  // Clears the screen in the current attribute; cursor to 0, 0.
  void clearScreen();

  uint16_t attribute;
};

#endif  // MULTITAPE_CONSOLE_CONSOLE_SURFACE_H_
