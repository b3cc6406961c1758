// What both backends share for tests: output collected in memory instead of
// standard output, and keys taken from memory instead of standard input.
#ifndef MULTITAPE_PLATFORM_CAPTURE_H_
#define MULTITAPE_PLATFORM_CAPTURE_H_

#include <cstddef>

namespace platform {
namespace capture {

// Starts collecting anew; the sink for the output buffer while capturing.
void start();
bool write(const char* bytes, size_t n);
// The next key from memory into key, when keys come from memory.
bool nextKey(int* key);
// The next byte of the keys in memory, or -1 after the last: what the key
// decoder (key_decoder.h) reads while keys come from memory.
int nextMemoryByte(bool wait);
bool keysFromMemory();
// Whether captured step views are to be sent as changes.
bool screenChanges();

}  // namespace capture
}  // namespace platform

#endif  // MULTITAPE_PLATFORM_CAPTURE_H_
