// The bytes of the user's files escaped for a picture (state names, symbols,
// rule words): printable ASCII as it is, every other byte (a control byte,
// a byte from 0x80 up) as \x and two hex digits. So a picture is plain
// ASCII whatever the files hold, a byte that would be invisible or break
// the DOT or SVG text stays visible, and each byte shows on its own (a
// UTF-8 letter shows as its bytes).
#ifndef MULTITAPE_APP_DRAW_ESCAPED_BYTES_H_
#define MULTITAPE_APP_DRAW_ESCAPED_BYTES_H_

#include <cstdint>
#include <string>

#include "foundation/text.h"

// The bytes escaped as a picture shows them.
std::string escapedBytes(const char* bytes, int32_t n);
std::string escapedBytes(const Text& text);

// An escaped name cut to `most` characters: longer ones end in "..."
// within that count.
std::string escapedCut(const std::string& escaped, size_t most);

#endif  // MULTITAPE_APP_DRAW_ESCAPED_BYTES_H_
