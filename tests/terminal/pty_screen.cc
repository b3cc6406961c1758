/*
 * Runs a program on a pseudo-terminal and keeps a libvterm screen of everything it writes, so
 * tests can type keys, wait for text or for the end, and inspect rows, colours and terminal mode.
 * start opens the pty pair and forks a child that makes the slave its controlling terminal and
 * execs, optionally under a small parent that puts the program in its own foreground process
 * group. pump reads the master and feeds the bytes to vterm, typing vterm's answers back. reap
 * collects the exit status once, keeping the final mode before the slave is closed. waitUntil
 * loops pump and reap under a per-wait and a per-run deadline, while waitingForKey, readCalls and
 * stopped read the program's Linux /proc files.
 */
#include "pty_screen.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace {

// A monotonic clock, so deadlines do not move when the wall clock is changed.
long long nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// MULTITAPE_SCREEN_TIMEOUT is in seconds: "5" gives 5000 ms; unset, zero, negative or non-numeric
// text (atoll gives 0) falls back to 60 s. A whole run may take three times this.
long long waitLimitMs() {
  const char* text = getenv("MULTITAPE_SCREEN_TIMEOUT");
  long long seconds = text != nullptr ? atoll(text) : 0;
  return (seconds > 0 ? seconds : 60) * 1000;
}

// Encodes one code point by its range: 0xE9 is below 0x800, so it becomes 0xC0|0x3 and 0x80|0x29,
// the bytes C3 A9.
std::string utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Indexed colours keep their palette number; RGB colours all collapse to kDirectColour, so tests
// compare only default, palette or direct.
int colourIndex(const VTermColor& colour, bool isDefault) {
  if (isDefault) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kDirectColour;
}

// vterm hands over the bytes a real terminal would send back, such as replies to queries; feed
// types them to the program.
void onAnswer(const char* bytes, size_t n, void* answers) {
  static_cast<std::string*>(answers)->append(bytes, n);
}

// The environment for the program: the test's own, with the entries given
// added or replaced.
std::vector<std::string> environmentFor(const ProgramCommand& command) {
  std::vector<std::string> all;
  for (char** e = environ; *e != nullptr; ++e) all.push_back(*e);
  // TERM comes first, so an entry in the command's own environment replaces it.
  std::vector<std::string> added = {"TERM=xterm-256color"};
  added.insert(added.end(), command.environment.begin(),
               command.environment.end());
  for (const std::string& entry : added) {
    // The name keeps its '=', so "TERM=" removes TERM but not TERMINFO.
    std::string name = entry.substr(0, entry.find('=') + 1);
    for (auto it = all.begin(); it != all.end();) {
      it = it->compare(0, name.size(), name) == 0 ? all.erase(it) : it + 1;
    }
    all.push_back(entry);
  }
  return all;
}

// The pointers point into the strings, so the vector must stay alive and unresized until exec; the
// final null ends the list for exec.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(&s[0]);
  pointers.push_back(nullptr);
  return pointers;
}

// In the children, between fork and exec: only async-signal-safe calls.

// The job's parent: puts the program in a process group of its own in the
// foreground of the terminal, tells its pid through the pipe, waits for it
// and ends as it ended.
[[noreturn]] void runAsJob(char** argv, char** envp, int pidPipe) {
  pid_t job = fork();
  if (job == 0) {
    close(pidPipe);
    setpgid(0, 0);
    ::signal(SIGTTOU, SIG_IGN);  // a process not yet in the foreground
    // The job is still in the background here, and tcsetpgrp from a background group would stop it
    // with SIGTTOU; hence the signal is ignored around the call.
    tcsetpgrp(0, getpid());
    ::signal(SIGTTOU, SIG_DFL);
    execvpe(argv[0], argv, envp);
    _exit(127);
  }
  // The parent sets the group too, so it exists whichever of the two processes runs first.
  setpgid(job, job);
  // start reads this pid, so signals and /proc queries reach the program rather than this parent.
  ssize_t ignored = write(pidPipe, &job, sizeof job);
  (void)ignored;
  close(pidPipe);
  int status = 0;
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  // The program's dispositions were reset to default, so raising the same signal here ends this
  // parent the same way and its waiter sees the program's signal.
  if (WIFSIGNALED(status)) kill(getpid(), WTERMSIG(status));
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

[[noreturn]] void execInChild(int slave, const char* directory, char** argv,
                              char** envp, int pidPipe) {
  // A new session has no controlling terminal, which lets TIOCSCTTY make the slave the program's
  // terminal.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  if (slave > 2) close(slave);
  // Ignored signals and the blocked mask survive exec, so without this a SIGPIPE ignored by the
  // test process would keep the program from dying on a closed pipe.
  for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // No core files from SIGSEGV or SIGABRT endings.
  rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // Files it writes (an output file, a trace) are bounded as well.
  rlimit fileSize = {kTranscriptLimit, kTranscriptLimit};
  setrlimit(RLIMIT_FSIZE, &fileSize);
  // An empty directory keeps the current one; a failed chdir exits with 126.
  if (directory[0] != '\0' && chdir(directory) != 0) _exit(126);
  if (pidPipe >= 0) runAsJob(argv, envp, pidPipe);
  execvpe(argv[0], argv, envp);
  // Written to the terminal, so the failure shows on the screen and in the transcript.
  static const char kFailed[] = "PtyScreen: cannot run the program\n";
  ssize_t ignored = write(2, kFailed, sizeof kFailed - 1);
  (void)ignored;
  _exit(127);
}

}  // namespace

PtyScreen::PtyScreen(int rows, int columns)
    : rows_(rows), columns_(columns), vterm_(vterm_new(rows, columns)) {
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, onAnswer, &answers_);
  screen_ = vterm_obtain_screen(vterm_);
  // Counted here: lines scrolled off the top, and the bell.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c = {};
    c.sb_pushline = [](int cols, const VTermScreenCell* cells, void* self) {
      return onPushLine(cols, cells, self);
    };
    c.bell = onBell;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
  memset(&modeBefore_, 0, sizeof modeBefore_);
  memset(&modeAfter_, 0, sizeof modeAfter_);
}

PtyScreen::~PtyScreen() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  vterm_free(vterm_);
}

int PtyScreen::onPushLine(int, const void*, void* self) {
  static_cast<PtyScreen*>(self)->scrolledLines_ += 1;
  return 1;
}

int PtyScreen::onBell(void* self) {
  static_cast<PtyScreen*>(self)->bells_ += 1;
  return 1;
}

bool PtyScreen::openTerminal() {
  // O_NOCTTY keeps the test process from taking the terminal, and O_CLOEXEC keeps the master out
  // of the program.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error_ = std::string("no pseudo-terminal: ") + strerror(errno);
    return false;
  }
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    error_ = "ptsname failed";
    return false;
  }
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  // The size is set before the fork, so the program's first query already sees it; modeBefore_ is
  // read before the program can change the mode.
  winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  if (slave_ < 0 || ioctl(slave_, TIOCSWINSZ, &size) != 0 ||
      tcgetattr(slave_, &modeBefore_) != 0) {
    error_ = std::string("cannot set up ") + name + ": " + strerror(errno);
    return false;
  }
  return true;
}

bool PtyScreen::start(const ProgramCommand& command) {
  if (command.argv.empty()) {
    error_ = "no program given";
    return false;
  }
  if (!openTerminal()) return false;
  // Copies that the pointer arrays point into; the forked child has its own copy of them until
  // exec.
  std::vector<std::string> args = command.argv;
  std::vector<std::string> env = environmentFor(command);
  std::vector<char*> argv = pointersTo(args);
  std::vector<char*> envp = pointersTo(env);
  int pidPipe[2] = {-1, -1};
  if (command.asJob && pipe2(pidPipe, O_CLOEXEC) != 0) {
    error_ = std::string("pipe failed: ") + strerror(errno);
    return false;
  }
  pid_ = fork();
  if (pid_ < 0) {
    error_ = std::string("fork failed: ") + strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    execInChild(slave_, command.directory.c_str(), argv.data(), envp.data(),
                pidPipe[1]);
  }
  // The forked pid, unless the job's parent reports the job's own pid below.
  program_ = pid_;
  runDeadlineMs_ = nowMs() + 3 * waitLimitMs();
  if (command.asJob) {
    close(pidPipe[1]);
    // A short read leaves error_ set and start fails; the destructor then kills the forked
    // process.
    if (read(pidPipe[0], &program_, sizeof program_) != sizeof program_) {
      error_ = "the job's parent did not tell the job's pid";
    }
    close(pidPipe[0]);
  }
  return error_.empty();
}

void PtyScreen::type(const std::string& keys) {
  const char* p = keys.data();
  size_t left = keys.size();
  while (left > 0) {
    // Retries on EINTR and gives up silently on any other error or a zero write.
    ssize_t n = write(master_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void PtyScreen::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // Both the emulator and the pty change size; setting it on the pty lets the kernel send SIGWINCH
  // to the foreground group.
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyScreen::signal(int number) {
  if (program_ > 0 && !exited_) kill(program_, number);
}

void PtyScreen::cutOff(const std::string& why) {
  // Only the first reason is kept for describe.
  if (cutOff_.empty()) cutOff_ = why;
  if (exited_ || pid_ <= 0) return;
  // The program leads a session (its process group), or is a job in a
  // group of its own under a small parent.
  kill(-program_, SIGKILL);
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
}

void PtyScreen::feed(const char* bytes, size_t n) {
  // Output past kTranscriptLimit is dropped, and the program is killed rather than grown without
  // bound.
  if (transcript_.size() + n > kTranscriptLimit) {
    cutOff("wrote more than " + std::to_string(kTranscriptLimit) +
           " bytes; killed");
    return;
  }
  transcript_.append(bytes, n);
  vterm_input_write(vterm_, bytes, n);
  vterm_screen_flush_damage(screen_);
  if (!answers_.empty() && !exited_) {
    std::string answers;
    // Swapped out first, so answers_ is empty before type runs.
    answers.swap(answers_);
    type(answers);
  }
}

bool PtyScreen::pump(int waitMs) {
  if (master_ < 0) return false;
  bool got = false;
  char buffer[65536];
  pollfd p = {master_, POLLIN, 0};
  // Only the first poll waits up to waitMs; after any data it drains with zero waits. A read of
  // zero or an error on the master (the slave closed everywhere) sets eof_.
  while (poll(&p, 1, got ? 0 : waitMs) > 0) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      eof_ = true;
      break;
    }
    feed(buffer, static_cast<size_t>(n));
    got = true;
  }
  return got;
}

// Once the program has ended: the terminal's mode is kept, the test's end
// of the terminal closed, and the rest of the output read until the
// terminal reports its other end closed (or stays silent for a while, when
// some other process still holds it).
void PtyScreen::reap() {
  if (exited_ || pid_ <= 0) return;
  int status = 0;
  // WNOHANG: a program still running leaves everything unchanged.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return;
  exited_ = true;
  if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exitSignal_ = WTERMSIG(status);
  // Saved before the slave closes, so modeNow can still report the mode the program left.
  tcgetattr(slave_, &modeAfter_);
  close(slave_);
  slave_ = -1;
  // Stops at end of file or after 2 s without output.
  while (!eof_ && pump(2000)) {
  }
}

bool PtyScreen::running() {
  pump(0);
  reap();
  return !exited_;
}

bool PtyScreen::waitUntil(const std::function<bool()>& condition) {
  long long deadline = nowMs() + waitLimitMs();
  for (;;) {
    pump(0);
    if (!cutOff_.empty()) break;
    // The condition is tried before reaping, and once more after the end, so output written just
    // before exiting still counts.
    if (condition()) return true;
    reap();
    if (exited_) return cutOff_.empty() && condition();
    if (pid_ > 0 && nowMs() > runDeadlineMs_) {
      cutOff("ran longer than " + std::to_string(3 * waitLimitMs() / 1000) +
             " s; killed");
    }
    if (nowMs() > deadline) return false;
    pump(20);
  }
  // The run was cut off: the program is killed; take its end and fail.
  while (!exited_ && pid_ > 0) {
    pump(20);
    reap();
  }
  return false;
}

bool PtyScreen::waitForText(const std::string& text) {
  return waitUntil([&] { return showsText(text); });
}

bool PtyScreen::waitForRow(int r, const std::string& text) {
  return waitUntil([&] { return row(r).compare(0, text.size(), text) == 0; });
}

bool PtyScreen::waitForExit() {
  return waitUntil([&] {
    reap();
    return exited_;
  });
}

bool PtyScreen::waitForKeysTaken() {
  return waitUntil([&] {
    int pending = 0;
    // Nothing left in the slave's input queue and the program blocked reading: every key typed has
    // been taken. After reap the slave is closed and this holds at once.
    return slave_ < 0 || (ioctl(slave_, FIONREAD, &pending) == 0 &&
                          pending == 0 && waitingForKey());
  });
}

bool PtyScreen::waitingForKey() const {
  if (exited_ || program_ <= 0) return false;
  std::ifstream in("/proc/" + std::to_string(program_) + "/syscall");
  std::string number, fd;
  in >> number >> fd;
  // The first two fields of /proc/<pid>/syscall are the call number and its first argument; number
  // 0 is read on x86-64.
  return number == "0" && fd == "0x0";  // read(0, ...)
}

long long PtyScreen::readCalls() const {
  std::ifstream in("/proc/" + std::to_string(program_) + "/io");
  std::string name;
  long long value = -1;
  while (in >> name >> value) {
    // syscr counts read-type system calls; -1 means the file could not be read.
    if (name == "syscr:") return value;
  }
  return -1;
}

bool PtyScreen::stopped() const {
  if (exited_ || program_ <= 0) return false;
  std::ifstream in("/proc/" + std::to_string(program_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  // A command name may itself contain ')', hence the last one; state T means stopped.
  size_t name = stat.rfind(')');  // the state follows the command's name
  return name != std::string::npos && stat.compare(name, 3, ") T") == 0;
}

termios PtyScreen::modeNow() const {
  if (slave_ < 0) return modeAfter_;
  termios mode;
  tcgetattr(slave_, &mode);
  return mode;
}

ScreenCell readScreenCell(const VTermScreen* screen, int row, int column) {
  VTermScreenCell raw;
  VTermPos pos = {row, column};
  ScreenCell result;
  if (!vterm_screen_get_cell(screen, pos, &raw)) return result;
  // Empty cells read as a space, so a row of plain text has exactly one character per column; only
  // a cell's first code point is kept.
  result.text = raw.chars[0] == 0 ? " " : utf8(raw.chars[0]);
  result.foreground = colourIndex(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg));
  result.background = colourIndex(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg));
  return result;
}

ScreenCell PtyScreen::cell(int r, int c) const {
  return readScreenCell(screen_, r, c);
}

std::string PtyScreen::row(int r) const {
  std::string text;
  for (int c = 0; c < columns_; ++c) text += cell(r, c).text;
  return text;
}

bool PtyScreen::rowIsBlank(int r) const {
  return row(r).find_first_not_of(' ') == std::string::npos;
}

int PtyScreen::rowShowing(const std::string& text) const {
  for (int r = 0; r < rows_; ++r) {
    if (row(r).find(text) != std::string::npos) return r;
  }
  return -1;
}

// The pen holds the attributes for the next text written, not those of the cells already shown.
bool PtyScreen::penIsDefault() const {
  VTermState* state = vterm_obtain_state(vterm_);
  VTermValue fg, bg, bold, underline, blink, reverse;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &underline);
  vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
  return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) &&
         VTERM_COLOR_IS_DEFAULT_BG(&bg.color) && !bold.boolean &&
         underline.number == 0 && !blink.boolean && !reverse.boolean;
}

std::string PtyScreen::describe() const {
  std::ostringstream text;
  text << "screen " << rows_ << "x" << columns_ << ":\n";
  for (int r = 0; r < rows_; ++r) {
    text << (r < 10 ? " " : "") << r << "|" << row(r) << "|\n";
  }
  text << (exited_ ? "program ended" : "program running");
  if (exited_) text << ", code " << exitCode_ << ", signal " << exitSignal_;
  if (!cutOff_.empty()) text << "; cut off by the harness: " << cutOff_;
  text << "\n";
  return text.str();
}
