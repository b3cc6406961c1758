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

// Keys in memory wait for nothing: the wait of the key decoder does not
// matter.
int nextMemoryByte(bool) {
  return keyNext < keyBytes.size()
             ? static_cast<unsigned char>(keyBytes[keyNext++])
             : -1;
}

bool nextKey(int* key) {
  if (!keysInMemory) return false;
  // After the last key, the end of input: a space, as from a closed file.
  *key = nextMemoryByte(true);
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
