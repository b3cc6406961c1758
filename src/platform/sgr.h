// The control sequence that selects a console text attribute on a terminal:
// ESC [ 0 ; fg ; bg m, with the console's colour bits (1 blue, 2 green,
// 4 red, 8 intensity) mapped to the 8 normal and 8 bright ANSI colours.
#ifndef MULTITAPE_PLATFORM_SGR_H_
#define MULTITAPE_PLATFORM_SGR_H_

#include <cstddef>
#include <cstdint>

namespace platform {

// ANSI foreground code (30..37, 90..97) of a console colour value 0..15.
int foregroundCode(unsigned colour);
// ANSI background code (40..47, 100..107) of a console colour value 0..15.
int backgroundCode(unsigned colour);
// Writes the sequence for the attribute's low byte into out (at least 16
// bytes); returns its length.
size_t formatSgr(uint16_t attribute, char* out);

}  // namespace platform

#endif  // MULTITAPE_PLATFORM_SGR_H_
