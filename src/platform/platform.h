// The platform layer: the few operating-system services the program uses.
// One implementation per platform is compiled in (POSIX terminal or Windows
// console). Everything the program writes to standard output passes through
// one buffer here, in order.
#ifndef MULTITAPE_PLATFORM_PLATFORM_H_
#define MULTITAPE_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Chooses the output mode (terminal or plain), sets the keyboard mode when
// standard input is a terminal and installs the signal handlers. Call once.
void start();
// Flushes output and leaves the terminal as it was found. Returns status, or
// 1 when output to standard output was lost.
int finish(int status);
// Once a write to standard output has failed (and every later byte is
// dropped): the system's reason, as strerror words it ("Broken pipe", "No
// space left on device"); null while every write has gone out.
const char* outputError();
// Looks whether standard output is a pipe or a socket whose reader has
// left, without writing: then it does what a write would (SIGPIPE, or,
// with SIGPIPE ignored, outputError() says "Broken pipe") and returns
// true. A long wait for more output looks now and then, so that it ends
// with its reader. Windows does not look (a write finds it).
bool outputReaderGone();
// The physical memory of the machine in bytes; 0 when it is not known.
int64_t physicalMemory();

// The program's own text, written as it is.
void write(const char* bytes, int32_t n);
void write(const char* s);
// Bytes from the user's files: in terminal mode a byte that could act as a
// control code is masked as '?'. Plain mode writes them raw.
void writeUserBytes(const char* bytes, int32_t n);
// Moves the cursor (terminal mode); in plain mode starts a new line unless
// output already stands at the start of one.
void moveCursor(int16_t column, int16_t row);
// Text written afterwards takes this console text attribute (terminal mode).
void applyAttribute(uint16_t attribute);
// The console's attribute when the program started.
uint16_t startAttribute();
// Blanks from the cursor to the window width (terminal mode).
void padLine();
// Clears the screen in the given attribute, cursor home (terminal mode).
void clearScreen(uint16_t attribute);
// For the rest of the step view being drawn, only the window's rows 0 ..
// rows - 1 are drawn (terminal mode); what would reach the rows below is
// dropped, as below the window's last row. Every view starts with the
// whole window.
void limitViewRows(int16_t rows);
// The window's size in cells (terminal mode: on a console the visible
// window); 0, 0 in plain mode.
void windowSize(int16_t* columns, int16_t* rows);
// Whether the window may have changed size since the screen was last
// cleared (terminal mode).
bool windowChanged();
// The end of one step view: reaches the terminal now.
void endView();
void flush();

// The key code of the space bar; a key read also yields it at end of input.
constexpr int kSpaceKey = 32;
// Reads one key code without echo; 32 (space) at end of input or on error.
int readKey();
// Blocks for ms milliseconds; nothing for ms <= 0.
void pause(int32_t ms);

// The keys of an interactive mode (the debugger): a byte is a key; codes
// above 255 stand for keys that arrive as several codes, and for what is
// no key.
constexpr int kUpKey = 0x100;
constexpr int kDownKey = 0x101;
constexpr int kRightKey = 0x102;
constexpr int kLeftKey = 0x103;
constexpr int kOtherKey = 0x104;       // another key of several codes
constexpr int kWindowChanged = 0x105;  // the window changed size
constexpr int kEndOfKeys = -1;         // the end of input, or an error
// Reads one key as readKey does, but with the arrow keys as one key each
// (a terminal's escape sequences; the Windows console's two codes). In
// terminal mode, kWindowChanged when the window changes size before a key
// comes; kEndOfKeys at the end of input or on an error.
int readCommand();
// Whether a key waits to be read, for an interactive mode to stop what it
// does: only when standard input is a terminal (a console). A file or a
// pipe gives its keys only when they are asked for.
bool keyWaiting();

// Files. Names are as the user wrote them; backslashes are directory
// separators.
struct InputFile {
  intptr_t handle = -1;
  int64_t size = 0;  // of the opened file; 0 unless it is a regular file
};
// Opens without blocking; false when it cannot be opened or is a directory.
bool openInput(const char* name, InputFile* file);
// Reads up to n bytes; the count read, or -1 on a read error.
int64_t readInput(const InputFile& file, char* into, int64_t n);
void closeInput(InputFile* file);
// Writes the bytes as the file's whole content, through a temporary file
// renamed over the target where one can be made. True only when every byte
// is in place.
bool replaceFile(const char* name, const char* bytes, int32_t n);
// Adds the bytes at the end of the file, creating it when missing.
bool appendToFile(const char* name, const char* bytes, int32_t n);

// A file named on the command line, read whole from its start as a
// command-line tool reads one: the name is native and taken as given, and
// a FIFO waits for its writer and is read to its end.
enum class NamedRead {
  kRead,
  kCannotRead,  // it cannot be opened or read, or it is a directory
  kNotAFile,    // neither a regular file nor a FIFO: refused unread
  kTooLarge,    // more than the limit: refused after limit + 1 bytes at most
};
NamedRead readNamedFile(const char* name, size_t limit, std::string* bytes);

// Makes the directory the current one. The path is native and taken as
// given (no backslash mapping), from the directory the program started in,
// also after an earlier call. False when it cannot be entered.
bool enterDirectory(const char* path);
// Makes the directory the program started in the current one again, for a
// name the command line gave relative to it. True when it is current (also
// when no other was entered); false when it cannot be entered.
bool enterStartDirectory();

// For tests: output is collected in memory in the given mode and window size,
// and keys come from the given bytes (then 32 for ever). Captured step
// views are sent whole, as drawn, unless screen changes were asked for
// (POSIX terminal mode: only the cells that changed, as on a terminal).
void startCapture(bool terminal, int16_t width, int16_t height);
void captureScreenChanges(bool on);
std::string takeCaptured();
void setKeys(const std::string& keys);

}  // namespace platform

#endif  // MULTITAPE_PLATFORM_PLATFORM_H_
