#include "platform/capture.h"

#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

std::string captured;
bool changesWanted = false;
bool keysInMemory = false;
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

bool nextKeyByte(int* byte) {
  if (!keysInMemory) return false;
  *byte = keyNext < keyBytes.size()
              ? static_cast<unsigned char>(keyBytes[keyNext++])
              : -1;
  return true;
}

bool nextKey(int* key) {
  if (!nextKeyByte(key)) return false;
  // After the last key, the end of input: a space, as from a closed file.
  if (*key < 0) *key = kSpaceKey;
  return true;
}

bool keysFromMemory() {
  return keysInMemory;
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
  keysInMemory = true;
  keyBytes = keys;
  keyNext = 0;
}

}  // namespace platform
