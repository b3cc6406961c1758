#include "app/print/error_lines.h"

#include <cstring>

#include "platform/control_bytes.h"

std::string maskedForMessage(const char* bytes, size_t n) {
  std::string text(bytes, n);
  // A console's high bytes are characters of its code page; a terminal's
  // are UTF-8: neither moves the cursor.
  platform::maskUserBytes(text.data(), n, &text[0], true);
  return text;
}

std::string maskedForMessage(const std::string& bytes) {
  return maskedForMessage(bytes.data(), bytes.size());
}

std::string quotedForMessage(const char* bytes, size_t n) {
  return "'" + maskedForMessage(bytes, n) + "'";
}

std::string quotedForMessage(const std::string& bytes) {
  return quotedForMessage(bytes.data(), bytes.size());
}

std::string cannotEnterMistake(const char* taskDir) {
  return "cannot enter the task directory " +
         quotedForMessage(taskDir, std::strlen(taskDir));
}

std::string writeErrorText(const char* reason) {
  return std::string("multitape: write error: ") + reason + "\n";
}
