/*
 * Turns bytes into printable ASCII for pictures and cuts the result to a length. Bytes 0x20 to
 * 0x7E stay as they are, and any other byte becomes \x with two upper-case hex digits, so a tab
 * becomes \x09.
 */
#include "app/draw/escaped_bytes.h"

std::string escapedBytes(const char* bytes, int32_t n) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      escaped += static_cast<char>(c);
    } else {
      escaped += "\\x";
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}

std::string escapedBytes(const Text& text) {
  return escapedBytes(text.data(), text.length());
}

std::string escapedCut(const std::string& escaped, size_t most) {
  // Below 3 there is no room for "...", so the text is only truncated. With most = 8, a
  // 10-character name keeps 5 characters plus "...".
  if (escaped.size() <= most || most < 3) return escaped.substr(0, most);
  return escaped.substr(0, most - 3) + "...";
}
