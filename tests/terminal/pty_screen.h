// PtyScreen: runs a program in a new pseudo-terminal of a fixed size and
// feeds everything it writes into a libvterm screen of the same size, so a
// test can type keys and read back what a user would see: each cell's
// character and its colours. The terminal's answers to queries go back to
// the program, as a real terminal's would.
//
// Waits poll the program's output until a condition holds, the program
// ends, or a generous overall limit passes (MULTITAPE_SCREEN_TIMEOUT
// seconds, 60 by default); a wait that gives up returns false, and the test
// reports the screen with describe(). The limit only ends a wait that would
// hang; no test asserts on how long anything takes.
//
// A run is bounded as a whole: once the program has written
// kTranscriptLimit bytes, or has run for three wait limits, it is killed,
// every wait from then on returns false and describe() says why. So a
// machine that loops fails its test instead of running without end.
#ifndef MULTITAPE_TESTS_TERMINAL_PTY_SCREEN_H_
#define MULTITAPE_TESTS_TERMINAL_PTY_SCREEN_H_

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

// The most of a program's output a PtyScreen keeps and shows.
constexpr size_t kTranscriptLimit = 32u << 20;

// What to run: argv[0] is looked up in PATH when it has no slash.
struct ProgramCommand {
  std::vector<std::string> argv;
  std::string directory;
  // NAME=VALUE entries added to (or replacing those of) the test's own
  // environment. TERM is xterm-256color unless set here.
  std::vector<std::string> environment;
  // Runs the program as a job of its own, in the foreground, under a small
  // parent in the terminal's session, as a shell with job control would.
  // Only then does the stop key (^Z) stop it: the process group of a
  // session leader is orphaned, and there stop signals do nothing.
  bool asJob = false;
};

// Colour of a cell as the palette index 0..255, or one of these.
enum : int {
  kDefaultColour = -1,  // the terminal's own foreground or background
  kDirectColour = -2,   // an RGB colour
};

struct ScreenCell {
  std::string text;  // the character as UTF-8; " " for an empty cell
  int foreground = kDefaultColour;
  int background = kDefaultColour;
};

struct VTermScreen;

// The cell of a libvterm screen as the tests compare it.
ScreenCell readScreenCell(const VTermScreen* screen, int row, int column);

class PtyScreen {
 public:
  PtyScreen(int rows, int columns);
  ~PtyScreen();  // kills a program still running
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Starts the program on a new terminal as its controlling terminal. On
  // failure returns false and error() says why.
  bool start(const ProgramCommand& command);
  const std::string& error() const { return error_; }

  // Types the bytes on the keyboard (control characters included: "\x03"
  // is the interrupt key).
  void type(const std::string& keys);
  // Gives the terminal a new size, as a user resizing the window does (the
  // program gets SIGWINCH); the screen keeps what fits.
  void resize(int rows, int columns);
  // Sends a signal to the program's process.
  void signal(int number);

  // Each returns true once its condition holds.
  bool waitUntil(const std::function<bool()>& condition);
  bool waitForText(const std::string& text);
  bool waitForRow(int row, const std::string& text);  // row starts with it
  bool waitForExit();
  // Linux: every typed byte has been read and the program is blocked in
  // a read of standard input again, waiting for the next key.
  bool waitForKeysTaken();
  // Linux: the program is blocked in a read of standard input.
  bool waitingForKey() const;
  // Linux: read calls the program has completed so far (-1 when unknown).
  long long readCalls() const;
  // Linux: the program is stopped (by the stop key or SIGSTOP).
  bool stopped() const;

  bool running();
  // After exit: the status passed to exit(), or -1 when a signal ended it.
  int exitCode() const { return exitCode_; }
  // After exit: the signal that ended it, or 0.
  int exitSignal() const { return exitSignal_; }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  ScreenCell cell(int row, int column) const;
  // The characters of a row, the full width, blanks for empty cells.
  std::string row(int row) const;
  bool rowIsBlank(int row) const;
  bool showsText(const std::string& text) const {
    return rowShowing(text) >= 0;
  }
  // The first row that shows the text, or -1.
  int rowShowing(const std::string& text) const;
  // Lines the screen has scrolled off its top since start.
  int scrolledLines() const { return scrolledLines_; }
  // Times the terminal's bell has rung.
  int bells() const { return bells_; }
  // True when text written now would have the default attributes: default
  // colours, no bold, underline, blink or reverse.
  bool penIsDefault() const;

  // The terminal's mode as set before the program started, and as it is
  // now (read from the terminal device, which stays open after the program
  // ends).
  const termios& modeBefore() const { return modeBefore_; }
  termios modeNow() const;

  // The run was ended by the harness: it wrote too much or ran too long.
  bool cutOff() const { return !cutOff_.empty(); }

  // Every byte the program wrote, in order (at most kTranscriptLimit).
  const std::string& transcript() const { return transcript_; }
  // The screen, rows numbered, for failure messages.
  std::string describe() const;

 private:
  // Reads what is there, waiting up to waitMs for the first byte; false
  // when nothing came.
  bool pump(int waitMs);
  bool openTerminal();
  void feed(const char* bytes, size_t n);
  void reap();
  // Kills the run and keeps why (see cutOff()).
  void cutOff(const std::string& why);
  static int onPushLine(int columns, const void* cells, void* self);
  static int onBell(void* self);

  int rows_;
  int columns_;
  VTerm* vterm_;
  VTermScreen* screen_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;      // the process started
  pid_t program_ = -1;  // the program's own: pid_, or the job under it
  bool exited_ = false;
  bool eof_ = false;
  int exitCode_ = -1;
  int exitSignal_ = 0;
  int scrolledLines_ = 0;
  int bells_ = 0;
  termios modeBefore_;
  termios modeAfter_;
  long long runDeadlineMs_ = 0;
  std::string error_;
  std::string cutOff_;  // why the harness ended the run
  std::string transcript_;
  std::string answers_;  // the terminal's replies, not yet sent
};

#endif  // MULTITAPE_TESTS_TERMINAL_PTY_SCREEN_H_
