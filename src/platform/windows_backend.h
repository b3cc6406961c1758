// The Windows backend's state and what its two halves take from each
// other: the console half (windows.cc: output, keys, the control handler)
// and the file half (windows_files.cc: files, directories). Both keep
// their state in the one record, `backend`; the control handler, on its
// own thread, reads it too.
#ifndef MULTITAPE_PLATFORM_WINDOWS_BACKEND_H_
#define MULTITAPE_PLATFORM_WINDOWS_BACKEND_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/key_decoder.h"
#include "platform/output_buffer.h"

namespace platform {
namespace windows {

const uint16_t kNominalAttribute = 0x07;  // light grey on black

// The sink of the output buffer: standard output (the console half).
bool writeStdout(const char* bytes, size_t n);

// Everything the backend keeps between calls.
struct Backend {
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD outputFailure = 0;  // why the write to standard output failed
  OutputBuffer out{writeStdout};
  bool terminal = false;
  bool capturing = false;  // terminal mode without a console, for tests
  uint16_t foundAttribute = kNominalAttribute;
  uint16_t applied = kNominalAttribute;
  SHORT bufferColumns = 0;
  SHORT bufferRows = 0;

  bool stdinConsole = false;
  KeyDecoder keys;
  // The window's size when the screen was last cleared.
  SHORT clearedColumns = 0;
  SHORT clearedRows = 0;
  // Read by the control handler on its own thread.
  volatile LONG attributeChanged = 0;

  // The temporary output file being written, for the control handler to
  // remove; empty while there is none.
  char temporaryPath[MAX_PATH + 1] = "";
  // The directory the program started in, kept from the first
  // enterDirectory on; empty when it could not be read.
  bool directoryEntered = false;
  std::string startDirectory;
};

// The one record, defined in the console half.
extern Backend backend;

// Writes all bytes, in pieces a console takes; false on a failure, with
// GetLastError telling why.
bool writeAll(HANDLE handle, const char* bytes, size_t n);

// Removes the temporary output file while one is being written; safe to
// call from the control handler.
void removeTemporaryFile();

// From the console half: an output file that is a character device (the
// console, a serial line) is written after the output so far, in the
// console's attribute from the start, which is set back afterwards.
void beforeWritingToCharacterDevice();
void afterWritingToCharacterDevice();

}  // namespace windows
}  // namespace platform

#endif  // MULTITAPE_PLATFORM_WINDOWS_BACKEND_H_
