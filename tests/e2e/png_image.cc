/*
 * Parses PNG bytes into a pixel buffer so tests can check the colours an image holds. read walks
 * the chunks and takes the width, height and channel count from IHDR. It joins every IDAT payload,
 * inflates the result with zlib's uncompress into rows that each begin with one filter byte, and
 * then unfilter rebuilds pixels_ row by row. at reads the first three bytes of a pixel, so RGBA
 * images give their colour without alpha. rgbOf and hexOf convert between "#rrggbb" text and Rgb;
 * without zlib, available is false and read always fails.
 */
#include "png_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef MULTITAPE_HAVE_ZLIB
#include <zlib.h>
#endif

namespace e2e {
namespace {

// Reads four bytes as a big-endian number, the byte order of chunk lengths and IHDR sizes: bytes
// 00 00 01 2c give 300. The caller must make sure four bytes exist at the given offset.
uint32_t bigEndian(const std::string& bytes, size_t at) {
  uint32_t n = 0;
  for (size_t i = 0; i < 4; ++i) {
    n = n << 8 | static_cast<uint8_t>(bytes[at + i]);
  }
  return n;
}

#ifdef MULTITAPE_HAVE_ZLIB
// Predicts from the left (a), upper (b) and upper-left (c) bytes, choosing whichever is nearest p
// = a + b - c, with ties going to a, then b. For a=10, b=20, c=15: p=15, distances 5, 5 and 0, so
// c.
int paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the filter of every row (the first byte of each row names it).
bool unfilter(const std::vector<uint8_t>& raw, int width, int height,
              int channels, std::vector<uint8_t>* pixels) {
  // Each raw row is stride + 1 bytes because of its leading filter byte; pixels_ drops that byte.
  size_t stride = static_cast<size_t>(width) * channels;
  pixels->assign(stride * height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = raw.data() + y * (stride + 1);
    uint8_t* out = pixels->data() + y * stride;
    // Filters predict from bytes already rebuilt, so up points into the output row above, and rows
    // must be done top to bottom.
    const uint8_t* up = y > 0 ? out - stride : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // Neighbours outside the image count as 0: left of the first pixel, and above row 0.
      int a = i >= static_cast<size_t>(channels) ? out[i - channels] : 0;
      int b = up != nullptr ? up[i] : 0;
      int c = up != nullptr && i >= static_cast<size_t>(channels)
                  ? up[i - channels]
                  : 0;
      int x = in[1 + i];
      switch (in[0]) {
        case 0:
          break;
        case 1:
          x += a;
          break;
        case 2:
          x += b;
          break;
        case 3:
          // Integer floor of the mean: a=3, b=4 adds 3.
          x += (a + b) / 2;
          break;
        case 4:
          x += paeth(a, b, c);
          break;
        default:
          return false;
      }
      // The cast keeps the sum modulo 256: x=200 with a=100 stores 44.
      out[i] = static_cast<uint8_t>(x);
    }
  }
  return true;
}
#endif

}  // namespace

Rgb rgbOf(const std::string& hex) {
  Rgb colour;
  // Any other text, including one without the '#', gives black (0, 0, 0).
  if (hex.size() == 7 && hex[0] == '#') {
    unsigned long n = std::strtoul(hex.c_str() + 1, nullptr, 16);
    colour.r = static_cast<int>(n >> 16 & 255);
    colour.g = static_cast<int>(n >> 8 & 255);
    colour.b = static_cast<int>(n & 255);
  }
  return colour;
}

std::string hexOf(const Rgb& colour) {
  char text[8];
  // Two lowercase hex digits per channel: (255, 0, 16) gives "#ff0010".
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g,
                colour.b);
  return text;
}

bool PngImage::available() {
#ifdef MULTITAPE_HAVE_ZLIB
  return true;
#else
  return false;
#endif
}

bool PngImage::read(const std::string& bytes, std::string* why) {
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    *why = "no PNG signature";
    return false;
  }
  std::string compressed;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes of overhead;
  // the CRC is not checked. The loop stops when fewer than 12 bytes remain or a chunk overruns the
  // input.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    size_t length = bigEndian(bytes, at);
    std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + length > bytes.size()) break;
    const std::string data = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      width_ = static_cast<int>(bigEndian(data, 0));
      height_ = static_cast<int>(bigEndian(data, 4));
      // IHDR offsets: 8 is the bit depth, 9 the colour type, 12 the interlace method.
      int depth = data[8], colourType = data[9], interlace = data[12];
      // Colour type 6 is RGBA (4 channels) and 2 is RGB (3); every other type leaves 0 and is
      // refused.
      channels_ = colourType == 6 ? 4 : colourType == 2 ? 3 : 0;
      if (depth != 8 || channels_ == 0 || interlace != 0) {
        *why = "not 8-bit RGB or RGBA without interlace";
        return false;
      }
    } else if (type == "IDAT") {
      // Image data may be split over several IDAT chunks; joined, they form one zlib stream.
      compressed += data;
    }
    at += 12 + length;
  }
#ifdef MULTITAPE_HAVE_ZLIB
  // A 2x2 RGB image inflates to 2 * (2*3 + 1) = 14 bytes.
  std::vector<uint8_t> raw(static_cast<size_t>(height_) *
                           (static_cast<size_t>(width_) * channels_ + 1));
  uLongf size = static_cast<uLongf>(raw.size());
  // The image is refused unless it inflates to exactly the expected size.
  if (uncompress(raw.data(), &size,
                 reinterpret_cast<const Bytef*>(compressed.data()),
                 static_cast<uLong>(compressed.size())) != Z_OK ||
      size != raw.size()) {
    *why = "the image data does not inflate";
    return false;
  }
  if (!unfilter(raw, width_, height_, channels_, &pixels_)) {
    *why = "an unknown row filter";
    return false;
  }
  return true;
#else
  *why = "built without zlib";
  return false;
#endif
}

Rgb PngImage::at(int x, int y) const {
  Rgb colour;
  // Coordinates outside the image give black.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return colour;
  // For RGBA of width 10, pixel (2, 1) starts at byte (1*10 + 2) * 4 = 48.
  const uint8_t* p =
      pixels_.data() + (static_cast<size_t>(y) * width_ + x) * channels_;
  colour.r = p[0];
  colour.g = p[1];
  colour.b = p[2];
  return colour;
}

}  // namespace e2e
