// Standard input and output as plain byte streams, for a protocol spoken
// over them (the language server's JSON-RPC): no terminal mode, no output
// buffer, no masking, and on Windows binary mode, so that no carriage
// return is added or taken away and no byte ends the input early. The
// rest of the platform layer is not started for them.
#ifndef MULTITAPE_PLATFORM_BYTE_STREAMS_H_
#define MULTITAPE_PLATFORM_BYTE_STREAMS_H_

#include <cstddef>
#include <cstdint>

namespace platform {

// Sets both streams up; a write to a reader that has gone then fails
// instead of ending the program. Call once.
void startByteStreams();
// Reads what standard input has, up to n bytes, waiting until something
// comes: the count, 0 at its end, -1 on an error.
int64_t readStandardInput(char* into, size_t n);
// Writes all the bytes to standard output; false when that fails.
bool writeStandardOutput(const char* bytes, size_t n);

}  // namespace platform

#endif  // MULTITAPE_PLATFORM_BYTE_STREAMS_H_
