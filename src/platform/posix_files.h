// What the two halves of the POSIX backend take from each other: the
// terminal half (posix.cc) and the file half (posix_files.cc).
#ifndef MULTITAPE_PLATFORM_POSIX_FILES_H_
#define MULTITAPE_PLATFORM_POSIX_FILES_H_

#include <cstddef>

namespace platform {
namespace posix {

// Writes all bytes, retrying when interrupted, when told to try again
// (waiting until the descriptor takes more) and after a partial write.
// False on any other failure, with errno telling why.
bool writeAll(int fd, const char* bytes, size_t n);

// Async-signal-safe: removes the temporary output file while one is being
// written.
void removeTemporaryFile();

// From the terminal half: before the output file is written to a terminal
// device, the output so far reaches the terminal complete (the cursor
// where a step view sent whole leaves it, the colours reset) and the
// screen model forgets the screen, which that text changes.
void beforeWritingToTerminalDevice();

}  // namespace posix
}  // namespace platform

#endif  // MULTITAPE_PLATFORM_POSIX_FILES_H_
