#include "platform/capture.h"

#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

std::string captured;
bool changesWanted = false;
bool keysFromMemory = false;
std::string keyBytes;
size_t keyNext = 0;

}  // namespace

namespace capture {

void start() {
  captured.clear();
}

bool write(const char* bytes, size_t n) {
  captured.append(bytes, n);
  return true;
}

bool nextKey(int* key) {
  if (!keysFromMemory) return false;
  // After the last key, the end of input: a space, as from a closed file.
  *key = keyNext < keyBytes.size()
             ? static_cast<unsigned char>(keyBytes[keyNext++])
             : kSpaceKey;
  return true;
}

bool screenChanges() {
  return changesWanted;
}

}  // namespace capture

void captureScreenChanges(bool on) {
  changesWanted = on;
}

std::string takeCaptured() {
  flush();
  std::string result;
  result.swap(captured);
  return result;
}

void setKeys(const std::string& keys) {
  keysFromMemory = true;
  keyBytes = keys;
  keyNext = 0;
}

}  // namespace platform
