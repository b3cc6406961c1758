/*
 * Reads and writes whole files through the platform layer, refusing any name that holds a refused
 * character before anything is opened. readWholeFile sizes the Text once from the file's size plus
 * 10, then NUL-terminates after the bytes actually read. A file-wide flag decides whether a
 * refused read prints the refused characters.
 */
#include "files/whole_file.h"

#include <cstdint>

#include "platform/platform.h"

const char kRefusedCharacters[8] = "/*?\"<>|";

namespace {

bool refusedNamesPrinted = true;

bool isRefused(const Text& name) {
  // The count 7 searches the refused characters but not the array's terminating NUL.
  return name.findAny(kRefusedCharacters, 7) != -1;
}

// A Text without a buffer is handed to the platform as an empty C string.
const char* cString(const Text& name) {
  return name.hasBuffer() ? name.data() : "";
}

}  // namespace

bool readWholeFile(Text& content, const Text& name) {
  if (isRefused(name)) {
    if (refusedNamesPrinted) platform::write(kRefusedCharacters, 7);
    return false;
  }
  // Emptied before the open, so a file that cannot be opened leaves content empty.
  content.setLength(0);
  platform::InputFile file;
  if (!platform::openInput(cString(name), &file)) return false;
  // The Text's capacity is a 32-bit count and must hold the size + 10.
  if (file.size > INT32_MAX - 10) {
    platform::closeInput(&file);
    return false;
  }
  int32_t size = static_cast<int32_t>(file.size);
  content.reserve(size + 10);
  int64_t got = platform::readInput(file, content.data(), size);
  platform::closeInput(&file);
  if (got < 0) return false;
  content.setLength(static_cast<int32_t>(got));
  *content.at(content.length()) = '\0';
  return true;
}

void setRefusedNamesPrinted(bool printed) {
  refusedNamesPrinted = printed;
}

bool writeWholeFile(const Text& content, const Text& name, bool appendMode) {
  if (isRefused(name)) return false;
  const char* bytes = content.hasBuffer() ? content.data() : "";
  if (!appendMode) {
    return platform::replaceFile(cString(name), bytes, content.length());
  }
  return platform::appendToFile(cString(name), bytes, content.length());
}
