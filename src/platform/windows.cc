// Windows backend, console half: the console API for the cursor, the
// colours and the clearing, _getch for keys, Sleep for the pause, and the
// control handler that gives the console back. The file half is
// windows_files.cc; the state of both is windows_backend.h.
//
// Terminal mode (standard output is a console screen buffer): text goes
// through the buffer, which tracks the cursor over the screen buffer's rows
// and clips a step view at its last row, and reaches the console before
// every console call, since those act on the console's own cursor and
// attribute. Plain mode (a file, a pipe): binary output, no console calls.
//
// Every step view is drawn whole here; the screen model of the POSIX
// backend (screen_model.h) is not used. A console is not a stream of bytes
// to be parsed: the cursor, the colours and the padding are calls into the
// console, so sending fewer bytes saves little; and the console's window
// follows its cursor, so a view drawn as changes, with the cursor moving
// elsewhere, could show another part of the screen buffer than a view
// drawn whole does.
#include <conio.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <exception>

#include "platform/capture.h"
#include "platform/key_decoder.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"
#include "platform/windows_backend.h"

namespace platform {
namespace {

using windows::backend;
using windows::kNominalAttribute;
OutputBuffer& out = backend.out;

// Restores what the program changed; safe to call from the control handler.
void restoreConsole() {
  if (backend.terminal && !backend.capturing && backend.attributeChanged) {
    SetConsoleTextAttribute(backend.output, backend.foundAttribute);
  }
  windows::removeTemporaryFile();
}

// Ctrl+C, Ctrl+Break, closing the console: restore and let the default
// handler end the process.
BOOL WINAPI onControl(DWORD) {
  restoreConsole();
  return FALSE;
}

void onTerminate() {
  restoreConsole();
  abort();
}

bool consoleInfo(CONSOLE_SCREEN_BUFFER_INFO* info) {
  if (!GetConsoleScreenBufferInfo(backend.output, info)) return false;
  backend.bufferColumns = info->dwSize.X;
  backend.bufferRows = info->dwSize.Y;
  out.setWindow(backend.bufferColumns, backend.bufferRows);
  return true;
}

// Console calls act on the console directly: text written before them has
// to be there first.
bool readyForConsole() {
  if (!backend.terminal || backend.capturing) return false;
  out.flush();
  return true;
}

// A view stops one cell short of the screen buffer's last cell, since
// text written there would scroll the whole buffer: the buffer holds that
// cell back, and it is written in place, the cursor left where it is.
void writeHeldCell() {
  char c;
  if (!out.takeHeldCell(&c) || !readyForConsole()) return;
  COORD last = {static_cast<SHORT>(backend.bufferColumns - 1),
                static_cast<SHORT>(backend.bufferRows - 1)};
  DWORD written;
  WriteConsoleOutputCharacterA(backend.output, &c, 1, last, &written);
  FillConsoleOutputAttribute(backend.output, backend.applied, 1, last,
                             &written);
}

void store(const char* bytes, size_t n, bool userBytes) {
  if (userBytes && backend.terminal) {
    out.putUserBytes(bytes, n);
  } else {
    out.put(bytes, n);
  }
  writeHeldCell();
}

// No CR LF translation. A stream without a handle (closed) is left alone.
void setBinary(FILE* stream) {
  int fd = _fileno(stream);
  if (fd >= 0) _setmode(fd, _O_BINARY);
}

}  // namespace

namespace windows {

Backend backend;

bool writeStdout(const char* bytes, size_t n) {
  if (writeAll(backend.output, bytes, n)) return true;
  backend.outputFailure = GetLastError();
  return false;
}

void beforeWritingToCharacterDevice() {
  out.flush();
  if (backend.terminal && !backend.capturing &&
      backend.applied != backend.foundAttribute) {
    SetConsoleTextAttribute(backend.output, backend.foundAttribute);
  }
}

void afterWritingToCharacterDevice() {
  if (backend.terminal && !backend.capturing &&
      backend.applied != backend.foundAttribute) {
    SetConsoleTextAttribute(backend.output, backend.applied);
  }
}

}  // namespace windows

void start() {
  backend.output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  backend.terminal = consoleInfo(&info);
  if (backend.terminal) {
    backend.foundAttribute = info.wAttributes;
    backend.applied = backend.foundAttribute;
    out.setTracking(true);
    out.setHighBytesKept(true);
    out.setLastCellHeld(true);
  } else {
    setBinary(stdout);
  }
  DWORD mode;
  backend.stdinConsole =
      GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  if (!backend.stdinConsole) setBinary(stdin);
  SetConsoleCtrlHandler(onControl, TRUE);
  std::set_terminate(onTerminate);
}

int finish(int status) {
  out.flush();
  if (backend.terminal && !backend.capturing &&
      backend.applied != backend.foundAttribute) {
    SetConsoleTextAttribute(backend.output, backend.foundAttribute);
    backend.applied = backend.foundAttribute;
  }
  backend.attributeChanged = 0;
  return out.failed() ? 1 : status;
}

// The reason in the words the C library gives the like failure elsewhere.
const char* outputError() {
  if (!out.failed()) return nullptr;
  switch (backend.outputFailure) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return strerror(EPIPE);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return strerror(ENOSPC);
  }
  return strerror(EIO);
}

bool outputReaderGone() {
  return out.failed();
}

int64_t physicalMemory() {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<int64_t>(status.ullTotalPhys);
}

void write(const char* bytes, int32_t n) {
  store(bytes, static_cast<size_t>(n), false);
}

void write(const char* s) {
  write(s, static_cast<int32_t>(strlen(s)));
}

void writeUserBytes(const char* bytes, int32_t n) {
  store(bytes, static_cast<size_t>(n), true);
}

void moveCursor(int16_t column, int16_t row) {
  if (!backend.terminal) {
    if (!out.atLineStart()) out.put("\n", 1);
    return;
  }
  // The console places nothing beyond its buffer: nothing is drawn there.
  bool inside = column >= 0 && column < backend.bufferColumns;
  if (!out.placeCursor(column, inside ? row : -1)) return;
  if (!readyForConsole()) return;
  COORD place = {column, row};
  SetConsoleCursorPosition(backend.output, place);
}

void applyAttribute(uint16_t attribute) {
  if (!backend.terminal || attribute == backend.applied) return;
  backend.applied = attribute;
  if (!readyForConsole()) return;
  backend.attributeChanged = 1;
  SetConsoleTextAttribute(backend.output, attribute);
}

uint16_t startAttribute() {
  return backend.foundAttribute;
}

// Blanks from the console cursor's column up to the largest window width.
void padLine() {
  if (out.clipped() || !readyForConsole()) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!consoleInfo(&info)) return;
  int blanks = info.dwMaximumWindowSize.X - info.dwCursorPosition.X;
  if (blanks <= 0) return;
  out.pad(static_cast<size_t>(blanks));
  writeHeldCell();
}

// The visible window's columns and rows.
void visibleWindow(const CONSOLE_SCREEN_BUFFER_INFO& info, SHORT* columns,
                   SHORT* rows) {
  *columns = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  *rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
}

void clearScreen(uint16_t attribute) {
  if (!backend.terminal) return;
  out.endView();
  out.placeCursor(0, 0);
  out.endView();
  if (!readyForConsole()) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!consoleInfo(&info)) return;
  visibleWindow(info, &backend.clearedColumns, &backend.clearedRows);
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y;
  COORD home = {0, 0};
  DWORD written;
  FillConsoleOutputCharacterA(backend.output, ' ', cells, home, &written);
  FillConsoleOutputAttribute(backend.output, attribute, cells, home, &written);
  SetConsoleCursorPosition(backend.output, home);
}

void endView() {
  if (!backend.terminal) return;
  out.endView();
  out.flush();
}

void flush() {
  out.flush();
}

int readKey() {
  if (backend.terminal || backend.stdinConsole) out.flush();
  int key;
  if (capture::nextKey(&key)) return key;
  if (backend.stdinConsole) return _getch();
  unsigned char c;
  return _read(0, &c, 1) == 1 ? c : kSpaceKey;
}

void pause(int32_t ms) {
  if (backend.terminal || ms > 0) out.flush();
  if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

void limitViewRows(int16_t rows) {
  if (backend.terminal) out.limitRows(rows);
}

void windowSize(int16_t* columns, int16_t* rows) {
  *columns = 0;
  *rows = 0;
  if (!backend.terminal) return;
  if (backend.capturing) {
    *columns = backend.bufferColumns;
    *rows = backend.bufferRows;
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(backend.output, &info)) {
    visibleWindow(info, columns, rows);
  }
}

bool windowChanged() {
  if (!backend.terminal || backend.capturing) return false;
  SHORT columns;
  SHORT rows;
  windowSize(&columns, &rows);
  return columns != backend.clearedColumns || rows != backend.clearedRows;
}

namespace {

// How often a wait for a console key looks at the window's size.
const DWORD kWindowLookMs = 50;

// A console key: the arrow keys come as two codes, 0 or 0xE0 and then the
// key's own. While none is there, the window's size is looked at now and
// then. (The wait is on the console's input, not a loop of _kbhit: Wine's
// console on a terminal takes keys only while a read or a wait is under
// way.)
int readConsoleKey() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  while (WaitForSingleObject(input, kWindowLookMs) == WAIT_TIMEOUT) {
    if (windowChanged()) return kWindowChanged;
  }
  int c = _getch();
  if (c != 0 && c != 0xE0) return c;
  switch (_getch()) {
    case 'H':
      return kUpKey;
    case 'P':
      return kDownKey;
    case 'M':
      return kRightKey;
    case 'K':
      return kLeftKey;
    default:
      return kOtherKey;
  }
}

// A byte of standard input that is not a console, or -1.
int nextInputByte(bool) {
  unsigned char c;
  return _read(0, &c, 1) == 1 ? c : -1;
}

}  // namespace

int readCommand() {
  if (backend.terminal || backend.stdinConsole) out.flush();
  if (capture::keysFromMemory())
    return backend.keys.decode(capture::nextMemoryByte);
  if (backend.stdinConsole) return readConsoleKey();
  return backend.keys.decode(nextInputByte);
}

bool keyWaiting() {
  if (backend.keys.hasPending()) return true;
  return !capture::keysFromMemory() && backend.stdinConsole && _kbhit();
}

void startCapture(bool terminalOutput, int16_t width, int16_t height) {
  out.flush();
  capture::start();
  out.setSink(capture::write);
  backend.capturing = true;
  backend.terminal = terminalOutput;
  out.setTracking(terminalOutput);
  out.setHighBytesKept(terminalOutput);
  out.setLastCellHeld(terminalOutput);
  out.setWindow(width, height);
  out.reset();
  backend.bufferColumns = width;
  backend.bufferRows = height;
  backend.foundAttribute = kNominalAttribute;
  backend.applied = kNominalAttribute;
}

}  // namespace platform
