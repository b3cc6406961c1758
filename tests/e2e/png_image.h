// A PNG file read into pixels, for the tests that look at what an SVG
// renderer drew: rsvg-convert writes only PNG (or PDF, PS, SVG), and PNG is
// the simplest of them to read. Only what rsvg-convert writes is read:
// 8-bit RGB or RGBA, not interlaced; the compressed data is inflated with
// zlib, a test dependency only (the program needs none).
#ifndef MULTITAPE_TESTS_E2E_PNG_IMAGE_H_
#define MULTITAPE_TESTS_E2E_PNG_IMAGE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const {
    return r == o.r && g == o.g && b == o.b;
  }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// "#rrggbb" as a colour.
Rgb rgbOf(const std::string& hex);
std::string hexOf(const Rgb& colour);

class PngImage {
 public:
  // Whether PNG files can be read here (the tests were built with zlib).
  static bool available();

  // Reads the file's bytes; false (with why) when they are not a PNG of
  // the kinds above.
  bool read(const std::string& bytes, std::string* why);

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel at column x, row y, its alpha ignored.
  Rgb at(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
  std::vector<uint8_t> pixels_;  // rows of width * channels bytes
};

}  // namespace e2e

#endif  // MULTITAPE_TESTS_E2E_PNG_IMAGE_H_
