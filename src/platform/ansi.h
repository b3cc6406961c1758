// The ANSI (ECMA-48) control sequences the POSIX terminal backend writes:
// colours, cursor position, clearing and reset. The one place where they
// are spelled out.
#ifndef MULTITAPE_PLATFORM_ANSI_H_
#define MULTITAPE_PLATFORM_ANSI_H_

#include <cstddef>
#include <cstdint>

namespace platform {
namespace ansi {

// ESC [ 0 m: the terminal's default colours, no other attribute.
constexpr char kReset[] = "\x1b[0m";
// ESC [ 1 ; 1 H: the cursor at the top left corner, where every step
// view starts (sent whole or as changes).
constexpr char kHome[] = "\x1b[1;1H";
// ESC [ 2 J, ESC [ H: erases the display and puts the cursor home.
constexpr char kClearScreen[] = "\x1b[2J\x1b[H";
// Room for any sequence the format functions write.
constexpr size_t kLongest = 24;

// ANSI foreground code (30..37, 90..97) of a console colour value 0..15
// (bits 1 blue, 2 green, 4 red, 8 intensity).
int foregroundCode(unsigned colour);
// ANSI background code (40..47, 100..107) of a console colour value 0..15.
int backgroundCode(unsigned colour);

// SGR for a console text attribute's low byte: ESC [ 0 ; fg ; bg m, the
// foreground colour in bits 0..3 and the background in bits 4..7. Writes
// into out (kLongest bytes); returns the length.
size_t formatColours(uint16_t attribute, char* out);
// CUP for a 0-based column and row: ESC [ row+1 ; column+1 H.
size_t formatCursorPosition(uint16_t column, uint16_t row, char* out);

}  // namespace ansi
}  // namespace platform

#endif  // MULTITAPE_PLATFORM_ANSI_H_
