/*
 * Thin conversions between Text and std::string; the Text is never changed except by appendString.
 */
#include "foundation/text_conversion.h"

std::string stringOf(const Text& text) {
  return stringOf(text, 0, text.length());
}

std::string stringOf(const Text& text, int32_t begin, int32_t end) {
  // An empty or reversed range gives an empty string without reading data(), so a bufferless Text
  // is fine.
  if (begin >= end) return std::string();
  return std::string(text.data() + begin, static_cast<size_t>(end - begin));
}

std::string nameOf(const Text& name) {
  int32_t n = 0;
  while (n < name.length() && *name.at(n) != '\0') ++n;
  return stringOf(name, 0, n);
}

Text& appendString(Text& text, const std::string& bytes) {
  return text.appendEach(bytes.data(), static_cast<int32_t>(bytes.size()));
}
