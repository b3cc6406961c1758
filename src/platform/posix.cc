// POSIX backend, terminal half: a terminal driven by ECMA-48 control
// sequences (ansi.h), termios for the keyboard mode, TIOCGWINSZ for the
// window size, and the signal handlers that give the terminal back. The
// file half is posix_files.cc.
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <exception>

#include "platform/ansi.h"
#include "platform/capture.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/screen_model.h"

namespace platform {
namespace {

const uint16_t kNominalAttribute = 0x07;  // light grey on black
const int kDefaultColours = ScreenModel::kDefaultColours;  // the terminal's
const int kUnknownColours = ScreenModel::kUnknownColours;  // after SIGCONT

bool writeStdout(const char* bytes, size_t n);

OutputBuffer out(writeStdout);
bool terminal = false;
// Bytes from the user's files become '?' where they could act as control
// codes: in terminal mode, and in plain mode on a terminal (TERM=dumb).
bool bytesShown = false;
// The colours the program has set, and those the terminal shows (the
// attribute last sent): a console attribute, or one of the above.
int wanted = kDefaultColours;
int shown = kDefaultColours;

// Keyboard and signal state, read by the signal handlers.
bool keyboardSet = false;
bool stdinTerminal = false;
termios savedKeyboard;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t coloursUnknown = 0;

// Terminal mode draws each step view into a model of the screen and sends
// only what changed (screen_model.h), unless MULTITAPE_FULL_REDRAW is set
// (a test and debugging aid: every view is then sent whole, as drawn).
ScreenModel screen;
bool modelling = false;  // terminal mode, not switched off
bool modelOn = false;    // and the window is not too large to model
// The view being drawn: where its bytes begin in the buffer, the colours
// the terminal showed before it, and whether something made the model
// uncertain meanwhile.
bool viewOpen = false;
OutputBuffer::Mark viewStart;
int coloursBeforeView = kDefaultColours;
bool viewSpoiled = false;
// Window size changes and continues after a stop, counted by the handlers:
// any of them makes the screen unknown.
volatile sig_atomic_t screenEvents = 0;
sig_atomic_t eventsBeforeView = 0;
// For the handlers: what puts the cursor back where the views' own bytes
// would have left it (0: nothing to do), valid for the output written and
// being written. returnQueued: the buffer holds it (or a clearing), so it
// lapses once the buffer is written.
char returnBytes[ScreenModel::kLongestReturn];
volatile sig_atomic_t returnLength = 0;
bool returnQueued = false;

bool writeStdout(const char* bytes, size_t n) {
  bool written = posix::writeAll(1, bytes, n);
  if (returnQueued) {
    returnQueued = false;
    returnLength = 0;
  }
  return written;
}

void setKeyboardMode() {
  if (!stdinTerminal) return;
  termios mode = savedKeyboard;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  keyboardSet = tcsetattr(0, TCSANOW, &mode) == 0;
}

// Async-signal-safe: gives the terminal back as it was found (default
// colours, the keyboard mode), before the program ends or stops.
void leaveTerminal() {
  if (terminal) {
    ssize_t ignored = 0;
    if (returnLength > 0) {
      ignored = ::write(1, returnBytes, static_cast<size_t>(returnLength));
      returnLength = 0;
    }
    ignored = ::write(1, ansi::kReset, sizeof ansi::kReset - 1);
    (void)ignored;
  }
  if (keyboardSet) tcsetattr(0, TCSANOW, &savedKeyboard);
}

// Async-signal-safe: leaves the terminal and removes a temporary output
// file.
void restoreTerminal() {
  leaveTerminal();
  posix::removeTemporaryFile();
}

// Every signal whose default action ends the program and that can be
// caught.
const int kEndingSignals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM,
    SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
    SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,
};

// Async-signal-safe. The handler runs with the ending signals blocked, so
// that one ending is not cut short by another.
void install(int sig, void (*handler)(int)) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int ending : kEndingSignals) sigaddset(&action.sa_mask, ending);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// A signal ignored when the program started (nohup, a background job)
// stays ignored, as in any command-line tool.
void installUnlessIgnored(int sig, void (*handler)(int)) {
  struct sigaction found;
  if (sigaction(sig, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) {
    return;
  }
  install(sig, handler);
}

// Async-signal-safe: the signal's default action, unblocked, then the
// signal again. A fault raised by an instruction that faulted would also
// come again on return from the handler.
void raiseByDefault(int sig) {
  install(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void onEndingSignal(int sig) {
  restoreTerminal();
  raiseByDefault(sig);
}

void onContinue(int) {
  setKeyboardMode();
  coloursUnknown = 1;
  resized = 1;
  screenEvents = screenEvents + 1;
}

void onStop(int sig) {
  int saved = errno;
  leaveTerminal();
  raiseByDefault(sig);  // stops here until SIGCONT
  install(sig, onStop);
  errno = saved;
}

void onResize(int) {
  resized = 1;
  screenEvents = screenEvents + 1;
  returnLength = 0;  // the terminal has moved the cursor itself
}

// The model follows the window; one too large is not modelled.
void sizeModel() {
  modelOn = modelling && screen.resize(out.width(), out.height());
  out.setScreenModel(modelOn ? &screen : nullptr);
  viewSpoiled = true;
}

void readWindowSize() {
  resized = 0;
  winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    out.setWindow(size.ws_col, size.ws_row);
  } else {
    out.setWindow(80, 24);
  }
  sizeModel();
}

void onTerminate() {
  restoreTerminal();
  abort();
}

// The colour sequence of each attribute's low byte, formatted on first use:
// a step view sends several per tape.
struct Sgr {
  char bytes[ansi::kLongest];
  size_t length;
};

const Sgr& sgrOf(uint16_t attribute) {
  static Sgr formatted[256];
  Sgr& sgr = formatted[attribute & 0xFF];
  if (sgr.length == 0) sgr.length = ansi::formatColours(attribute, sgr.bytes);
  return sgr;
}

// The one place colours are sent: the terminal is brought to the wanted
// colours when they are set and before anything is drawn (text, blanks, a
// placement, clearing), whenever they differ from those it shows. While a
// view is clipped nothing reaches the terminal, so colours set meanwhile
// are sent before whatever is drawn next.
void showColours() {
  if (coloursUnknown) {
    coloursUnknown = 0;
    shown = kUnknownColours;
  }
  if (!out.clipped() && shown != wanted) {
    if (wanted == kDefaultColours) {
      out.putControl(ansi::kReset, sizeof ansi::kReset - 1);
    } else {
      const Sgr& sgr = sgrOf(static_cast<uint16_t>(wanted));
      out.putControl(sgr.bytes, sgr.length);
    }
    shown = wanted;
  }
  // What is drawn next takes the colours the terminal shows.
  screen.setPen(shown);
}

// The first placement of a step view: its bytes are stored as always, and
// the view is drawn into the model too.
void beginView() {
  viewOpen = true;
  viewStart = out.mark();
  coloursBeforeView = shown;
  viewSpoiled = false;
  eventsBeforeView = screenEvents;
}

// The end of a step view: its own bytes stay (a full redraw), or they are
// replaced by the changes when the model knew the screen and nothing has
// changed the window since (a size change not yet read included). Whatever
// made the screen uncertain during the view leaves the model knowing
// nothing, and the next view is drawn whole.
void finishView() {
  viewOpen = false;
  if (viewSpoiled || eventsBeforeView != screenEvents) {
    screen.forget();
  } else if (screen.knows() && !resized && out.dropSince(viewStart)) {
    shown = coloursBeforeView;
    screen.sendChanges(out, &shown);
  } else {
    screen.keepDrawn();
  }
}

// Text outside a step view (the listing, the banner, the failure line, the
// prompt) goes where the views' own bytes would have left the cursor; the
// model cannot follow it, so the next view is drawn whole.
void leaveScreen() {
  if (!modelOn) return;
  if (viewOpen) {
    viewSpoiled = true;
    finishView();
  }
  if (screen.knows() && screenEvents == eventsBeforeView && !resized &&
      !screen.cursorAsDrawn()) {
    screen.sendReturn(out, &shown);
    returnQueued = true;
  }
  screen.forget();
}

// Before a view is written: what puts the cursor back, for the handlers.
// It holds while the view is on its way too, as it places the cursor
// absolutely.
void prepareReturn() {
  returnLength = 0;
  returnQueued = false;
  if (!modelOn) return;
  size_t n = screen.formatReturn(shown, returnBytes);
  std::atomic_signal_fence(std::memory_order_release);
  returnLength = static_cast<sig_atomic_t>(n);
}

}  // namespace

void start() {
  const char* term = getenv("TERM");
  bytesShown = isatty(1);
  terminal = bytesShown && !(term != nullptr && strcmp(term, "dumb") == 0);
  out.setTracking(terminal);
  modelling = terminal && getenv("MULTITAPE_FULL_REDRAW") == nullptr;
  if (terminal) readWindowSize();
  stdinTerminal = isatty(0) && tcgetattr(0, &savedKeyboard) == 0;
  setKeyboardMode();
  for (int sig : kEndingSignals) installUnlessIgnored(sig, onEndingSignal);
  if (stdinTerminal || terminal) {
    install(SIGTSTP, onStop);
    install(SIGCONT, onContinue);
  }
  install(SIGWINCH, onResize);
  std::set_terminate(onTerminate);
}

int finish(int status) {
  if (terminal) {
    leaveScreen();
    wanted = kDefaultColours;
    showColours();
  }
  out.flush();
  if (keyboardSet) tcsetattr(0, TCSANOW, &savedKeyboard);
  keyboardSet = false;
  return out.failed() ? 1 : status;
}

// The program's own text inside a view is drawn like the rest, unless it
// holds a byte that is not a printable character.
void noteOwnText(const char* bytes, int32_t n) {
  if (!out.inView()) {
    leaveScreen();
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 || c > 0x7E) viewSpoiled = true;
  }
}

void write(const char* bytes, int32_t n) {
  if (terminal) {
    noteOwnText(bytes, n);
    showColours();
  }
  out.put(bytes, static_cast<size_t>(n));
}

void write(const char* s) {
  write(s, static_cast<int32_t>(strlen(s)));
}

void writeShown(const char* bytes, int32_t n) {
  if (terminal) {
    if (!out.inView()) leaveScreen();
    showColours();
  }
  if (bytesShown) {
    out.putPrintable(bytes, static_cast<size_t>(n));
  } else {
    out.put(bytes, static_cast<size_t>(n));
  }
}

void moveCursor(int16_t column, int16_t row) {
  if (!terminal) {
    if (!out.atLineStart()) out.put("\n", 1);
    return;
  }
  if (modelOn && !out.inView()) beginView();
  if (!out.placeCursor(column, row)) return;
  showColours();
  char sequence[ansi::kLongest];
  size_t n = ansi::formatCursorPosition(static_cast<uint16_t>(column),
                                        static_cast<uint16_t>(row), sequence);
  out.putControl(sequence, n);
}

void applyAttribute(uint16_t attribute) {
  if (!terminal) return;
  wanted = attribute;
  showColours();
}

uint16_t startAttribute() {
  return kNominalAttribute;
}

void padLine() {
  if (!terminal) return;
  if (resized) readWindowSize();
  if (!out.inView()) leaveScreen();
  showColours();
  out.padToWidth();
}

void clearScreen(uint16_t) {
  if (!terminal) return;
  if (resized) readWindowSize();
  viewSpoiled = true;
  if (viewOpen) finishView();
  out.endView();
  showColours();
  out.putControl(ansi::kClearScreen, sizeof ansi::kClearScreen - 1);
  out.placeCursor(0, 0);
  out.endView();
  screen.forget();
  returnQueued = true;
}

void endView() {
  if (!terminal) return;
  out.endView();
  if (viewOpen) finishView();
  prepareReturn();
  out.flush();
}

void flush() {
  out.flush();
}

int readKey() {
  if (terminal || stdinTerminal) out.flush();
  int key;
  if (capture::nextKey(&key)) return key;
  unsigned char c;
  for (;;) {
    ssize_t n = read(0, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return kSpaceKey;
  }
}

void pause(int32_t ms) {
  if (terminal || ms > 0) out.flush();
  if (ms <= 0) return;
  timespec left = {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void startCapture(bool terminalOutput, int16_t width, int16_t height) {
  out.flush();
  capture::start();
  out.setSink(capture::write);
  terminal = terminalOutput;
  bytesShown = terminalOutput;
  out.setTracking(terminalOutput);
  out.setWindow(width, height);
  out.reset();
  wanted = kDefaultColours;
  shown = kDefaultColours;
  modelling = terminal && capture::screenChanges();
  viewOpen = false;
  returnLength = 0;
  sizeModel();
}

}  // namespace platform
