// POSIX backend: a terminal driven by ECMA-48 control sequences, termios for
// the keyboard mode and TIOCGWINSZ for the window size.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "platform/ansi.h"
#include "platform/capture.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"

namespace platform {
namespace {

const uint16_t kNominalAttribute = 0x07;  // light grey on black
const int kDefaultColours = -1;           // the terminal's own colours
const int kUnknownColours = -2;           // after SIGCONT: whatever it is

bool writeAll(int fd, const char* bytes, size_t n) {
  while (n > 0) {
    ssize_t done = ::write(fd, bytes, n);
    if (done > 0) {
      bytes += done;
      n -= static_cast<size_t>(done);
    } else if (done < 0 && errno == EINTR) {
      continue;
    } else if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p = {fd, POLLOUT, 0};
      poll(&p, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

bool writeStdout(const char* bytes, size_t n) {
  return writeAll(1, bytes, n);
}

OutputBuffer out(writeStdout);
bool terminal = false;
// The colours the program has set, and those the terminal shows (the
// attribute last sent): an attribute's low byte, or one of the above.
int wanted = kDefaultColours;
int shown = kDefaultColours;

// Keyboard and signal state, read by the signal handlers.
bool keyboardSet = false;
bool stdinTerminal = false;
termios savedKeyboard;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t coloursUnknown = 0;
char tempPath[PATH_MAX + 1] = "";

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
    ssize_t ignored = ::write(1, ansi::kReset, sizeof ansi::kReset - 1);
    (void)ignored;
  }
  if (keyboardSet) tcsetattr(0, TCSANOW, &savedKeyboard);
}

// Async-signal-safe: leaves the terminal and removes a temporary output
// file.
void restoreTerminal() {
  leaveTerminal();
  if (tempPath[0] != '\0') unlink(tempPath);
}

// Every signal whose default action ends the program and that can be
// caught.
const int kEndingSignals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM,
    SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
    SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,
};

// Async-signal-safe: the signal's default action, unblocked, then the
// signal again. A fault raised by an instruction that faulted would also
// come again on return from the handler.
void raiseByDefault(int sig) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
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
}

void onStop(int sig) {
  int saved = errno;
  leaveTerminal();
  raiseByDefault(sig);  // stops here until SIGCONT
  signal(sig, onStop);
  errno = saved;
}

void onResize(int) {
  resized = 1;
}

// The handler runs with the ending signals blocked, so that one ending is
// not cut short by another.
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

void readWindowSize() {
  resized = 0;
  winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    out.setWindow(size.ws_col, size.ws_row);
  } else {
    out.setWindow(80, 24);
  }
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
  if (out.clipped() || shown == wanted) return;
  if (wanted == kDefaultColours) {
    out.putControl(ansi::kReset, sizeof ansi::kReset - 1);
  } else {
    const Sgr& sgr = sgrOf(static_cast<uint16_t>(wanted));
    out.putControl(sgr.bytes, sgr.length);
  }
  shown = wanted;
}

std::string mapName(const char* name) {
  std::string mapped(name);
  for (char& c : mapped) {
    if (c == '\\') c = '/';
  }
  return mapped;
}

}  // namespace

void start() {
  const char* term = getenv("TERM");
  terminal = isatty(1) && !(term != nullptr && strcmp(term, "dumb") == 0);
  out.setTracking(terminal);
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
    wanted = kDefaultColours;
    showColours();
  }
  out.flush();
  if (keyboardSet) tcsetattr(0, TCSANOW, &savedKeyboard);
  keyboardSet = false;
  return out.failed() ? 1 : status;
}

void write(const char* bytes, int32_t n) {
  if (terminal) showColours();
  out.put(bytes, static_cast<size_t>(n));
}

void write(const char* s) {
  write(s, static_cast<int32_t>(strlen(s)));
}

void writeShown(const char* bytes, int32_t n) {
  if (terminal) {
    showColours();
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
  showColours();
  out.padToWidth();
}

void clearScreen(uint16_t) {
  if (!terminal) return;
  if (resized) readWindowSize();
  out.endView();
  showColours();
  out.putControl(ansi::kClearScreen, sizeof ansi::kClearScreen - 1);
  out.placeCursor(0, 0);
  out.endView();
}

void endView() {
  if (!terminal) return;
  out.endView();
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

bool openInput(const char* name, InputFile* file) {
  std::string path = mapName(name);
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return false;
  }
  file->handle = fd;
  file->size = S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : 0;
  return true;
}

int64_t readInput(const InputFile& file, char* into, int64_t n) {
  int64_t total = 0;
  while (total < n) {
    ssize_t got = read(static_cast<int>(file.handle), into + total,
                       static_cast<size_t>(n - total));
    if (got > 0) {
      total += got;
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      return -1;
    }
  }
  return total;
}

void closeInput(InputFile* file) {
  if (file->handle >= 0) close(static_cast<int>(file->handle));
  file->handle = -1;
}

namespace {

mode_t newFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool writeInPlace(const std::string& path, const char* bytes, int32_t n) {
  int fd = open(path.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes, static_cast<size_t>(n));
  return close(fd) == 0 && ok;
}

// The directory part of a path, with its trailing slash; "" for none.
std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool replaceFile(const char* name, const char* bytes, int32_t n) {
  std::string path = mapName(name);
  if (path.empty()) return false;
  struct stat info;
  bool exists = stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return writeInPlace(path, bytes, n);
  std::string target = path;
  if (exists) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
      return writeInPlace(path, bytes, n);
    }
    target = resolved;
  } else {
    struct stat link;
    if (lstat(path.c_str(), &link) == 0) return writeInPlace(path, bytes, n);
  }
  std::string temp = directoryOf(target) + ".multitape-XXXXXX";
  if (temp.size() > PATH_MAX) return writeInPlace(path, bytes, n);
  memcpy(tempPath, temp.c_str(), temp.size() + 1);
  int fd = mkstemp(tempPath);
  if (fd < 0) {
    tempPath[0] = '\0';
    return writeInPlace(path, bytes, n);
  }
  mode_t mode = exists ? (info.st_mode & 07777) : newFileMode();
  bool ok = fchmod(fd, mode) == 0;
  ok = writeAll(fd, bytes, static_cast<size_t>(n)) && ok;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(tempPath, target.c_str()) == 0;
  if (!ok) unlink(tempPath);
  tempPath[0] = '\0';
  return ok;
}

bool appendToFile(const char* name, const char* bytes, int32_t n) {
  int fd = open(mapName(name).c_str(),
                O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes, static_cast<size_t>(n));
  return close(fd) == 0 && ok;
}

void startCapture(bool terminalOutput, int16_t width, int16_t height) {
  out.flush();
  capture::start();
  out.setSink(capture::write);
  terminal = terminalOutput;
  out.setTracking(terminalOutput);
  out.setWindow(width, height);
  out.reset();
  wanted = kDefaultColours;
  shown = kDefaultColours;
}

}  // namespace platform
