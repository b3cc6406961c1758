// POSIX backend, terminal half: a terminal driven by ECMA-48 control
// sequences (ansi.h), termios for the keyboard mode, TIOCGWINSZ for the
// window size, and the signal handlers that give the terminal back. The
// file half is posix_files.cc; the state of both is posix_backend.h.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <exception>
#include <string>

#include "platform/ansi.h"
#include "platform/capture.h"
#include "platform/key_decoder.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"
#include "platform/posix_backend.h"
#include "platform/screen_model.h"

namespace platform {
namespace {

const uint16_t kNominalAttribute = 0x07;  // light grey on black

using posix::backend;
using posix::kDefaultColours;
using posix::kUnknownColours;
using posix::Sgr;
OutputBuffer& out = backend.out;

void setKeyboardMode() {
  if (!backend.stdinTerminal) return;
  termios mode = backend.savedKeyboard;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  backend.keyboardSet = tcsetattr(0, TCSANOW, &mode) == 0;
}

// Async-signal-safe: gives the terminal back as it was found (default
// colours, the keyboard mode), before the program ends or stops.
void leaveTerminal() {
  if (backend.terminal) {
    ssize_t ignored = ::write(1, ansi::kReset, sizeof ansi::kReset - 1);
    (void)ignored;
  }
  if (backend.keyboardSet) tcsetattr(0, TCSANOW, &backend.savedKeyboard);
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
  backend.terminalColoursLost = 1;
  backend.windowChanged = 1;
}

// Stops with the terminal given back; on continuing, the handler is
// installed again for the next stop.
void onStop(int sig) {
  int saved = errno;
  leaveTerminal();
  raiseByDefault(sig);  // stops here until SIGCONT
  install(sig, onStop);
  errno = saved;
}

void onResize(int) {
  backend.windowChanged = 1;
}

// The model follows the window; one too large is not modelled.
void sizeModel() {
  backend.modelOn =
      backend.modelling && backend.screen.resize(out.width(), out.height());
  out.setScreenModel(backend.modelOn ? &backend.screen : nullptr);
  backend.viewSpoiled = true;
}

void readWindowSize() {
  backend.windowChanged = 0;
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

const Sgr& sgrOf(uint16_t attribute) {
  Sgr& sgr = backend.sgrs[attribute & 0xFF];
  if (sgr.length == 0) sgr.length = ansi::formatColours(attribute, sgr.bytes);
  return sgr;
}

// The one place colours are sent: the terminal is brought to the wanted
// colours when they are set and before anything is drawn (text, blanks, a
// placement, clearing), whenever they differ from those it shows. While a
// view is clipped nothing reaches the terminal, so colours set meanwhile
// are sent before whatever is drawn next.
void updateTerminalColours() {
  if (backend.terminalColoursLost) {
    backend.terminalColoursLost = 0;
    backend.terminalColours = kUnknownColours;
  }
  int wanted = backend.wantedColours;
  if (!out.clipped() && backend.terminalColours != wanted) {
    if (wanted == kDefaultColours) {
      out.putControl(ansi::kReset, sizeof ansi::kReset - 1);
    } else {
      const Sgr& sgr = sgrOf(static_cast<uint16_t>(wanted));
      out.putControl(sgr.bytes, sgr.length);
    }
    backend.terminalColours = wanted;
  }
  // What is drawn next takes the colours the terminal shows.
  backend.screen.setPen(backend.terminalColours);
}

// The first placement of a step view: its bytes are stored as always, and
// the view is drawn into the model too. After a change of the window the
// model knows nothing, before anything is drawn with the old size.
void beginView() {
  backend.viewOpen = true;
  backend.viewStart = out.mark();
  backend.terminalColoursBeforeView = backend.terminalColours;
  backend.viewSpoiled = false;
  if (backend.windowChanged) backend.screen.forget();
}

// The end of a step view: its own bytes stay (a full redraw), or they are
// replaced by the changes when the model knew the screen and the window has
// not changed since. Whatever made the screen uncertain during the view
// leaves the model knowing nothing, and the next view is drawn whole.
void finishView() {
  backend.viewOpen = false;
  ScreenModel& screen = backend.screen;
  if (backend.viewSpoiled || backend.windowChanged) {
    screen.forget();
  } else if (screen.knows() && out.dropSince(backend.viewStart)) {
    int endColours = backend.terminalColours;
    backend.terminalColours = backend.terminalColoursBeforeView;
    backend.changes.clear();
    screen.appendChanges(endColours, &backend.changes,
                         &backend.terminalColours);
    out.putControl(backend.changes.data(), backend.changes.size());
  } else {
    screen.keepDrawn();
  }
}

// Text outside a step view (the listing, the banner, the failure line, the
// prompt) comes where the views' own bytes leave the cursor, which is where
// views sent as changes leave it too; the model cannot follow the text, so
// the next view is drawn whole.
void beforeTextOutsideView() {
  if (!backend.modelOn) return;
  if (backend.viewOpen) {
    backend.viewSpoiled = true;
    finishView();
  }
  backend.screen.forget();
}

// The program's own text inside a view is drawn like the rest, unless it
// holds a byte that is not a printable character.
void noteOwnText(const char* bytes, int32_t n) {
  if (!out.inView()) {
    beforeTextOutsideView();
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 || c > 0x7E) backend.viewSpoiled = true;
  }
}

}  // namespace

namespace posix {

Backend backend;

bool writeStdout(const char* bytes, size_t n) {
  if (writeAll(1, bytes, n)) return true;
  backend.outputErrno = errno;
  return false;
}

void beforeWritingToTerminalDevice() {
  if (backend.terminal) {
    beforeTextOutsideView();
    if (backend.terminalColours != kDefaultColours) {
      out.putControl(ansi::kReset, sizeof ansi::kReset - 1);
      backend.terminalColours = kDefaultColours;
    }
  }
  out.flush();
}

}  // namespace posix

void start() {
  const char* term = getenv("TERM");
  backend.masksUserBytes = isatty(1);
  backend.terminal =
      backend.masksUserBytes && !(term != nullptr && strcmp(term, "dumb") == 0);
  out.setTracking(backend.terminal);
  backend.modelling =
      backend.terminal && getenv("MULTITAPE_FULL_REDRAW") == nullptr;
  if (backend.terminal) readWindowSize();
  backend.stdinTerminal =
      isatty(0) && tcgetattr(0, &backend.savedKeyboard) == 0;
  setKeyboardMode();
  for (int sig : kEndingSignals) installUnlessIgnored(sig, onEndingSignal);
  if (backend.stdinTerminal || backend.terminal) {
    install(SIGTSTP, onStop);
    install(SIGCONT, onContinue);
  }
  install(SIGWINCH, onResize);
  std::set_terminate(onTerminate);
}

int finish(int status) {
  if (backend.terminal) {
    beforeTextOutsideView();
    backend.wantedColours = kDefaultColours;
    updateTerminalColours();
  }
  out.flush();
  if (backend.keyboardSet) tcsetattr(0, TCSANOW, &backend.savedKeyboard);
  backend.keyboardSet = false;
  return out.failed() ? 1 : status;
}

const char* outputError() {
  return out.failed() ? strerror(backend.outputErrno) : nullptr;
}

bool outputReaderGone() {
  if (out.failed()) return true;
  struct stat info;
  if (fstat(1, &info) != 0 ||
      !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
    return false;
  }
  // No event asked for: only an error or a hang-up is reported, as a pipe
  // without a reader gives.
  struct pollfd look = {1, 0, 0};
  if (poll(&look, 1, 0) != 1 || (look.revents & (POLLERR | POLLHUP)) == 0) {
    return false;
  }
  raise(SIGPIPE);  // ends the program unless SIGPIPE is ignored
  backend.outputErrno = EPIPE;
  out.fail();
  return true;
}

int64_t physicalMemory() {
#ifdef _SC_PHYS_PAGES
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) return int64_t{pages} * pageSize;
#endif
  return 0;
}

void write(const char* bytes, int32_t n) {
  if (backend.terminal) {
    noteOwnText(bytes, n);
    updateTerminalColours();
  }
  out.put(bytes, static_cast<size_t>(n));
}

void write(const char* s) {
  write(s, static_cast<int32_t>(strlen(s)));
}

void writeUserBytes(const char* bytes, int32_t n) {
  if (backend.terminal) {
    if (!out.inView()) beforeTextOutsideView();
    updateTerminalColours();
  }
  if (backend.masksUserBytes) {
    out.putUserBytes(bytes, static_cast<size_t>(n));
  } else {
    out.put(bytes, static_cast<size_t>(n));
  }
}

void moveCursor(int16_t column, int16_t row) {
  if (!backend.terminal) {
    if (!out.atLineStart()) out.put("\n", 1);
    return;
  }
  if (backend.modelOn && !out.inView()) beginView();
  if (!out.placeCursor(column, row)) return;
  updateTerminalColours();
  char sequence[ansi::kLongest];
  size_t n = ansi::formatCursorPosition(static_cast<uint16_t>(column),
                                        static_cast<uint16_t>(row), sequence);
  out.putControl(sequence, n);
}

void applyAttribute(uint16_t attribute) {
  if (!backend.terminal) return;
  backend.wantedColours = attribute;
  updateTerminalColours();
}

uint16_t startAttribute() {
  return kNominalAttribute;
}

void padLine() {
  if (!backend.terminal) return;
  if (backend.windowChanged) readWindowSize();
  if (!out.inView()) beforeTextOutsideView();
  updateTerminalColours();
  out.padToWidth();
}

void clearScreen(uint16_t) {
  if (!backend.terminal) return;
  if (backend.windowChanged) readWindowSize();
  backend.viewSpoiled = true;
  if (backend.viewOpen) finishView();
  out.endView();
  updateTerminalColours();
  out.putControl(ansi::kClearScreen, sizeof ansi::kClearScreen - 1);
  out.placeCursor(0, 0);
  out.endView();
  backend.screen.forget();
}

void endView() {
  if (!backend.terminal) return;
  out.endView();
  if (backend.viewOpen) finishView();
  out.flush();
}

void flush() {
  out.flush();
}

int readKey() {
  if (backend.terminal || backend.stdinTerminal) out.flush();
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

namespace {

// How long the rest of an escape sequence may take to arrive.
const long kSequenceWaitNs = 50 * 1000000L;

// One byte of standard input, or -1 at its end or on an error.
int readByte() {
  unsigned char c;
  for (;;) {
    ssize_t n = read(0, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The next byte of standard input for the key decoder. With wait, it
// waits as long as it takes, but in terminal mode a change of the window
// (or a continue after a stop) comes first: kWindowChanged. The signals
// that note such a change are held off from the look at the flag until
// the wait begins, so that none slips in between. Without wait, -1 when
// no byte comes soon.
int nextInputByte(bool wait) {
  sigset_t changes;
  sigset_t saved;
  sigemptyset(&changes);
  sigaddset(&changes, SIGWINCH);
  sigaddset(&changes, SIGCONT);
  for (;;) {
    sigprocmask(SIG_BLOCK, &changes, &saved);
    if (wait && backend.terminal && backend.windowChanged) {
      sigprocmask(SIG_SETMASK, &saved, nullptr);
      return kWindowChanged;
    }
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(0, &ready);
    timespec soon = {0, kSequenceWaitNs};
    int n =
        pselect(1, &ready, nullptr, nullptr, wait ? nullptr : &soon, &saved);
    int error = errno;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    if (n > 0) return readByte();
    if (n == 0) return -1;
    if (error == EINTR) continue;
    // Standard input cannot be waited on: it is read as it is.
    return wait ? readByte() : -1;
  }
}

}  // namespace

int readCommand() {
  if (backend.terminal || backend.stdinTerminal) out.flush();
  if (capture::keysFromMemory())
    return backend.keys.decode(capture::nextMemoryByte);
  return backend.keys.decode(nextInputByte);
}

bool keyWaiting() {
  if (backend.keys.hasPending()) return true;
  if (capture::keysFromMemory() || !backend.stdinTerminal) return false;
  pollfd input = {0, POLLIN, 0};
  return poll(&input, 1, 0) > 0;
}

void limitViewRows(int16_t rows) {
  if (backend.terminal) out.limitRows(rows);
}

int16_t cellCount(int32_t n) {
  return static_cast<int16_t>(n < INT16_MAX ? n : INT16_MAX);
}

void windowSize(int16_t* columns, int16_t* rows) {
  *columns = backend.terminal ? cellCount(out.width()) : 0;
  *rows = backend.terminal ? cellCount(out.height()) : 0;
}

bool windowChanged() {
  return backend.terminal && backend.windowChanged;
}

void pause(int32_t ms) {
  if (backend.terminal || ms > 0) out.flush();
  if (ms <= 0) return;
  timespec left = {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void startCapture(bool terminalOutput, int16_t width, int16_t height) {
  out.flush();
  capture::start();
  out.setSink(capture::write);
  backend.terminal = terminalOutput;
  backend.masksUserBytes = terminalOutput;
  out.setTracking(terminalOutput);
  out.setWindow(width, height);
  out.reset();
  backend.wantedColours = kDefaultColours;
  backend.terminalColours = kDefaultColours;
  backend.modelling = terminalOutput && capture::screenChanges();
  backend.viewOpen = false;
  sizeModel();
}

}  // namespace platform
