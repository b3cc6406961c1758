// What the POSIX backend's terminal half (posix.cc) takes from its file
// half (posix_files.cc).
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

}  // namespace posix
}  // namespace platform

#endif  // MULTITAPE_PLATFORM_POSIX_FILES_H_
