/*
 * Renders bytes as printable ASCII and cuts the result to a length. Bytes 0x20 to 0x7E stay
 * unchanged, and any other byte becomes \x with two upper-case hex digits, so a tab shows as \x09.
 */
#include "app/draw/shown_bytes.h"

std::string shownBytes(const char* bytes, int32_t n) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  return shown;
}

std::string shownBytes(const Text& text) {
  return shownBytes(text.data(), text.length());
}

std::string shownCut(const std::string& shown, size_t most) {
  // Below 3 there is no room for "...", so the text is only truncated. With most = 6, a
  // 9-character text keeps 3 characters plus "...".
  if (shown.size() <= most || most < 3) return shown.substr(0, most);
  return shown.substr(0, most - 3) + "...";
}
