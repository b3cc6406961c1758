// The POSIX backend's state and what its two halves take from each other:
// the terminal half (posix.cc: output, keyboard, signals) and the file half
// (posix_files.cc: files, directories). Both keep their state in the one
// record, `backend`; the signal handlers read it too.
#ifndef MULTITAPE_PLATFORM_POSIX_BACKEND_H_
#define MULTITAPE_PLATFORM_POSIX_BACKEND_H_

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string>

#include "platform/ansi.h"
#include "platform/key_decoder.h"
#include "platform/output_buffer.h"
#include "platform/screen_model.h"

namespace platform {
namespace posix {

// The terminal's colours: a console attribute, or one of these.
const int kDefaultColours = ScreenModel::kDefaultColours;  // the terminal's
const int kUnknownColours = ScreenModel::kUnknownColours;  // after SIGCONT

// A colour sequence (SGR), formatted once.
struct Sgr {
  char bytes[ansi::kLongest];
  size_t length;
};

// The sink of the output buffer: standard output (the terminal half).
bool writeStdout(const char* bytes, size_t n);

// Everything the backend keeps between calls. The signal handlers read
// the keyboard fields, the terminal flag and the temporary file, and set
// the flags marked volatile.
struct Backend {
  OutputBuffer out{writeStdout};
  bool terminal = false;  // terminal mode
  // Bytes from the user's files become '?' where they could act as control
  // codes: in terminal mode, and in plain mode on a terminal (TERM=dumb).
  bool masksUserBytes = false;
  // The colours the program has set, and those the terminal shows (the
  // attribute last sent): a console attribute, or one of the above.
  int wantedColours = kDefaultColours;
  int terminalColours = kDefaultColours;
  // The sequence of each attribute's low byte, formatted on first use: a
  // step view sends several per tape.
  Sgr sgrs[256] = {};
  volatile sig_atomic_t terminalColoursLost = 0;  // continued after a stop
  // The window may have changed (SIGWINCH, or a continue after a stop):
  // the next padLine or clearScreen reads its size, and the model forgets
  // the screen.
  volatile sig_atomic_t windowChanged = 0;

  // The keyboard mode, and the keys of an interactive mode.
  bool stdinTerminal = false;
  KeyDecoder keys;
  bool keyboardSet = false;
  termios savedKeyboard = {};

  // Terminal mode draws each step view into a model of the screen and
  // sends only what changed (screen_model.h), unless MULTITAPE_FULL_REDRAW
  // is set (a test and debugging aid: every view is then sent whole).
  ScreenModel screen;
  bool modelling = false;  // terminal mode, not switched off
  bool modelOn = false;    // and the window is not too large to model
  // The view being drawn: where its bytes begin in the buffer, the colours
  // the terminal showed before it, and whether something made the model
  // uncertain meanwhile.
  bool viewOpen = false;
  OutputBuffer::Mark viewStart = {0, 0};
  int terminalColoursBeforeView = kDefaultColours;
  bool viewSpoiled = false;
  std::string changes;  // the bytes that replace a view's own
  int outputErrno = 0;  // why the write to standard output failed

  // The temporary output file being written, for a signal handler to
  // remove: set and cleared with every signal blocked.
  volatile sig_atomic_t temporaryActive = 0;
  int temporaryDirectory = -1;
  char temporaryName[32] = {};
  // The directory the program started in, held from the first
  // enterDirectory on; -1 when it could not be opened.
  bool directoryEntered = false;
  int startDirectory = -1;
};

// The one record, defined in the terminal half.
extern Backend backend;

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

#endif  // MULTITAPE_PLATFORM_POSIX_BACKEND_H_
