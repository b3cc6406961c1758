#include "app/draw/colours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Colours told apart by most eyes, none of them near the head's red.
const char* const kPalette[] = {"#4e79a7", "#f28e2b", "#59a14f",
                                "#b07aa1", "#edc948", "#76b7b2",
                                "#9c755f", "#ff9da7", "#86bcb6"};
const int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

std::string hexColour(int r, int g, int b) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  return text;
}

// The colour of a hue (degrees), a saturation and a lightness (0 to 1).
std::string hslColour(double hue, double saturation, double lightness) {
  double a = saturation * std::min(lightness, 1 - lightness);
  auto channel = [=](double n) {
    double k = std::fmod(n + hue / 30, 12.0);
    double v = lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    return static_cast<int>(std::lround(v * 255));
  };
  return hexColour(channel(0), channel(8), channel(4));
}

}  // namespace

std::string distinctColour(int k) {
  if (k < kPaletteSize) return kPalette[k];
  // Hues a golden angle apart: each new one far from those before it.
  return hslColour(std::fmod((k - kPaletteSize) * 137.508 + 200, 360.0), 0.55,
                   0.55);
}
