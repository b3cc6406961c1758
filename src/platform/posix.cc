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

#include "platform/capture.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"
#include "platform/sgr.h"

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
int emitted = kDefaultColours;  // attribute last sent, or one of the above
uint16_t current = kNominalAttribute;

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

// Async-signal-safe: restores colours and keyboard mode, removes a
// temporary output file.
void restoreTerminal() {
  if (terminal) {
    static const char kReset[] = "\x1b[0m";
    ssize_t ignored = ::write(1, kReset, sizeof kReset - 1);
    (void)ignored;
  }
  if (keyboardSet) tcsetattr(0, TCSANOW, &savedKeyboard);
  if (tempPath[0] != '\0') unlink(tempPath);
}

void onEndingSignal(int sig) {
  restoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void onContinue(int) {
  setKeyboardMode();
  coloursUnknown = 1;
  resized = 1;
}

void onStop(int sig) {
  int saved = errno;
  if (terminal) {
    static const char kReset[] = "\x1b[0m";
    ssize_t ignored = ::write(1, kReset, sizeof kReset - 1);
    (void)ignored;
  }
  if (keyboardSet) tcsetattr(0, TCSANOW, &savedKeyboard);
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);  // stops here until SIGCONT
  signal(sig, onStop);
  errno = saved;
}

void onResize(int) {
  resized = 1;
}

void install(int sig, void (*handler)(int)) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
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
  char bytes[16];
  size_t length;
};

const Sgr& sgrOf(uint16_t attribute) {
  static Sgr formatted[256];
  Sgr& sgr = formatted[attribute & 0xFF];
  if (sgr.length == 0) sgr.length = formatSgr(attribute, sgr.bytes);
  return sgr;
}

void emitColours(int attribute) {
  // A sequence dropped with a clipped row never reaches the terminal, so it
  // does not count as emitted.
  if (out.clipped()) return;
  if (attribute == kDefaultColours) {
    out.putControl("\x1b[0m", 4);
  } else {
    const Sgr& sgr = sgrOf(static_cast<uint16_t>(attribute));
    out.putControl(sgr.bytes, sgr.length);
  }
  emitted = attribute;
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
  install(SIGINT, onEndingSignal);
  install(SIGTERM, onEndingSignal);
  install(SIGHUP, onEndingSignal);
  install(SIGQUIT, onEndingSignal);
  if (stdinTerminal || terminal) {
    install(SIGTSTP, onStop);
    install(SIGCONT, onContinue);
  }
  install(SIGWINCH, onResize);
  std::set_terminate(onTerminate);
}

int finish(int status) {
  if (terminal && emitted != kDefaultColours) emitColours(kDefaultColours);
  out.flush();
  if (keyboardSet) tcsetattr(0, TCSANOW, &savedKeyboard);
  keyboardSet = false;
  return out.failed() ? 1 : status;
}

bool terminalMode() {
  return terminal;
}

void write(const char* bytes, int32_t n) {
  out.put(bytes, static_cast<size_t>(n));
}

void write(const char* s) {
  out.put(s, strlen(s));
}

void writeShown(const char* bytes, int32_t n) {
  if (terminal) {
    out.putPrintable(bytes, static_cast<size_t>(n));
  } else {
    out.put(bytes, static_cast<size_t>(n));
  }
}

namespace {

char* putDecimal(char* out, unsigned n) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// The cursor position sequence for a 0-based position inside the window
// (drawn once per row of every step view, so no printf).
size_t formatCursorPosition(int16_t column, int16_t row, char* out) {
  char* p = out;
  *p++ = '\x1b';
  *p++ = '[';
  p = putDecimal(p, static_cast<unsigned>(row) + 1);
  *p++ = ';';
  p = putDecimal(p, static_cast<unsigned>(column) + 1);
  *p++ = 'H';
  return static_cast<size_t>(p - out);
}

}  // namespace

void moveCursor(int16_t column, int16_t row) {
  if (!terminal) {
    if (!out.atLineStart()) out.put("\n", 1);
    return;
  }
  if (!out.placeCursor(column, row)) return;
  char sequence[24];
  out.putControl(sequence, formatCursorPosition(column, row, sequence));
}

void applyAttribute(uint16_t attribute) {
  current = attribute;
  if (!terminal) return;
  if (coloursUnknown) {
    coloursUnknown = 0;
    emitted = kUnknownColours;
  }
  if (emitted != attribute) emitColours(attribute);
}

uint16_t startAttribute() {
  return kNominalAttribute;
}

void padLine() {
  if (!terminal) return;
  if (resized) readWindowSize();
  out.padToWidth();
}

void clearScreen(uint16_t) {
  if (!terminal) return;
  if (resized) readWindowSize();
  out.endView();
  if (coloursUnknown) {
    coloursUnknown = 0;
    emitColours(emitted == kDefaultColours ? kDefaultColours : current);
  }
  static const char kClear[] = "\x1b[2J\x1b[H";
  out.putControl(kClear, sizeof kClear - 1);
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
    return 32;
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

bool enterDirectory(const char* path) {
  return chdir(path) == 0;
}

void startCapture(bool terminalOutput, int16_t width, int16_t height) {
  out.flush();
  capture::start();
  out.setSink(capture::write);
  terminal = terminalOutput;
  out.setTracking(terminalOutput);
  out.setWindow(width, height);
  out.reset();
  emitted = kDefaultColours;
  current = kNominalAttribute;
}

}  // namespace platform
