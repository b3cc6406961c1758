// Bytes from the user's files on their way to a terminal or a console:
// each byte that could act as a control code there is masked as '?', so
// that no file content can send a control sequence and one cell stays one
// column.
#ifndef MULTITAPE_PLATFORM_CONTROL_BYTES_H_
#define MULTITAPE_PLATFORM_CONTROL_BYTES_H_

#include <cstddef>
#include <cstdint>

namespace platform {

// Copies n bytes, each that could act as a control code replaced by '?'.
// On a terminal driven by control sequences that is every byte outside
// printable ASCII (0x20..0x7E); a console that shows 0x80..0xFF as
// characters of its code page (keepHighBytes) needs only bytes below 0x20
// and 0x7F replaced. from and to may be the same.
void maskUserBytes(const char* from, size_t n, char* to, bool keepHighBytes);

// Writes a file's content to a device that may be a terminal, masked as
// above except for the line feeds, which end the tapes' lines. writePiece
// gets pieces of a few KiB for the device; false as soon as one fails.
typedef bool (*DeviceWriter)(intptr_t device, const char* bytes, size_t n);
bool writeMaskedToDevice(const char* bytes, size_t n, bool keepHighBytes,
                         DeviceWriter writePiece, intptr_t device);

}  // namespace platform

#endif  // MULTITAPE_PLATFORM_CONTROL_BYTES_H_
