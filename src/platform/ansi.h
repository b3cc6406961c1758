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
// view starts.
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

// The shorter forms a screen update uses (screen_model.h).
//
// SGR from one attribute's colours to another's, when the terminal shows
// the first and no other attribute: only the codes that differ, ESC [ fg ;
// bg m, ESC [ fg m or ESC [ bg m. Returns 0 when the colours are the same.
size_t formatColourChange(uint16_t from, uint16_t to, char* out);
// CUP with the column left out when it is the first: ESC [ row+1 H, and
// ESC [ H for the top left corner.
size_t formatCursorPositionShort(uint16_t column, uint16_t row, char* out);
// The cursor moves by n cells (n >= 1, left out when 1): ESC [ n B down,
// C forward, D back; and to column n - 1 of its row: ESC [ n G.
constexpr char kCursorDown = 'B';
constexpr char kCursorForward = 'C';
constexpr char kCursorBack = 'D';
constexpr char kCursorColumn = 'G';
size_t formatCursorStep(char direction, unsigned n, char* out);

}  // namespace ansi
}  // namespace platform

#endif  // MULTITAPE_PLATFORM_ANSI_H_
