// Windows backend: the console API for the cursor, the colours and the
// clearing, _getch for keys, Sleep for the pause, and the file API.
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
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0600  // Vista: GetFinalPathNameByHandleA
#endif

#include <conio.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <exception>
#include <string>

#include "platform/capture.h"
#include "platform/control_bytes.h"
#include "platform/key_decoder.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"

namespace platform {
namespace {

const uint16_t kNominalAttribute = 0x07;  // light grey on black
// Console writes are kept below the size older consoles refuse in one call.
const DWORD kLargestWrite = 16384;

bool writeHandle(HANDLE handle, const char* bytes, size_t n) {
  while (n > 0) {
    DWORD piece = n < kLargestWrite ? static_cast<DWORD>(n) : kLargestWrite;
    DWORD done = 0;
    if (!WriteFile(handle, bytes, piece, &done, nullptr) || done == 0) {
      return false;
    }
    bytes += done;
    n -= done;
  }
  return true;
}

HANDLE output = INVALID_HANDLE_VALUE;
DWORD outputFailure = 0;  // why the write to standard output failed
bool writeStdout(const char* bytes, size_t n) {
  if (writeHandle(output, bytes, n)) return true;
  outputFailure = GetLastError();
  return false;
}

OutputBuffer out(writeStdout);
bool terminal = false;
bool capturing = false;  // terminal mode without a console, for tests
uint16_t foundAttribute = kNominalAttribute;
uint16_t applied = kNominalAttribute;
SHORT bufferColumns = 0;
SHORT bufferRows = 0;

bool stdinConsole = false;
KeyDecoder keys;
// The window's size when the screen was last cleared.
SHORT clearedColumns = 0;
SHORT clearedRows = 0;
// Read by the control handler on its own thread.
volatile LONG attributeChanged = 0;
char tempPath[MAX_PATH + 1] = "";

// Restores what the program changed; safe to call from the control handler.
void restoreConsole() {
  if (terminal && !capturing && attributeChanged) {
    SetConsoleTextAttribute(output, foundAttribute);
  }
  if (tempPath[0] != '\0') DeleteFileA(tempPath);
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
  if (!GetConsoleScreenBufferInfo(output, info)) return false;
  bufferColumns = info->dwSize.X;
  bufferRows = info->dwSize.Y;
  out.setWindow(bufferColumns, bufferRows);
  return true;
}

// Console calls act on the console directly: text written before them has
// to be there first.
bool readyForConsole() {
  if (!terminal || capturing) return false;
  out.flush();
  return true;
}

// A view stops one cell short of the screen buffer's last cell, since
// text written there would scroll the whole buffer: the buffer holds that
// cell back, and it is written in place, the cursor left where it is.
void writeHeldCell() {
  char c;
  if (!out.takeHeldCell(&c) || !readyForConsole()) return;
  COORD last = {static_cast<SHORT>(bufferColumns - 1),
                static_cast<SHORT>(bufferRows - 1)};
  DWORD written;
  WriteConsoleOutputCharacterA(output, &c, 1, last, &written);
  FillConsoleOutputAttribute(output, applied, 1, last, &written);
}

void store(const char* bytes, size_t n, bool userBytes) {
  if (userBytes && terminal) {
    out.putUserBytes(bytes, n);
  } else {
    out.put(bytes, n);
  }
  writeHeldCell();
}

bool writeToHandle(intptr_t handle, const char* bytes, size_t n) {
  return writeHandle(reinterpret_cast<HANDLE>(handle), bytes, n);
}

// An output file that is a character device (the console, a serial line)
// gets the content as the console shows such bytes in terminal mode, after
// the output so far, in the console's attribute from the start.
bool writeToDevice(HANDLE handle, const char* bytes, size_t n) {
  out.flush();
  bool recolour = terminal && !capturing && applied != foundAttribute;
  if (recolour) SetConsoleTextAttribute(output, foundAttribute);
  bool ok = writeMaskedToDevice(bytes, n, true, writeToHandle,
                                reinterpret_cast<intptr_t>(handle));
  if (recolour) SetConsoleTextAttribute(output, applied);
  return ok;
}

// No CR LF translation. A stream without a handle (closed) is left alone.
void setBinary(FILE* stream) {
  int fd = _fileno(stream);
  if (fd >= 0) _setmode(fd, _O_BINARY);
}

}  // namespace

void start() {
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  terminal = consoleInfo(&info);
  if (terminal) {
    foundAttribute = info.wAttributes;
    applied = foundAttribute;
    out.setTracking(true);
    out.setHighBytesKept(true);
    out.setLastCellHeld(true);
  } else {
    setBinary(stdout);
  }
  DWORD mode;
  stdinConsole = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  if (!stdinConsole) setBinary(stdin);
  SetConsoleCtrlHandler(onControl, TRUE);
  std::set_terminate(onTerminate);
}

int finish(int status) {
  out.flush();
  if (terminal && !capturing && applied != foundAttribute) {
    SetConsoleTextAttribute(output, foundAttribute);
    applied = foundAttribute;
  }
  attributeChanged = 0;
  return out.failed() ? 1 : status;
}

// The reason in the words the C library gives the like failure elsewhere.
const char* outputError() {
  if (!out.failed()) return nullptr;
  switch (outputFailure) {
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
  if (!terminal) {
    if (!out.atLineStart()) out.put("\n", 1);
    return;
  }
  // The console places nothing beyond its buffer: nothing is drawn there.
  bool inside = column >= 0 && column < bufferColumns;
  if (!out.placeCursor(column, inside ? row : -1)) return;
  if (!readyForConsole()) return;
  COORD place = {column, row};
  SetConsoleCursorPosition(output, place);
}

void applyAttribute(uint16_t attribute) {
  if (!terminal || attribute == applied) return;
  applied = attribute;
  if (!readyForConsole()) return;
  attributeChanged = 1;
  SetConsoleTextAttribute(output, attribute);
}

uint16_t startAttribute() {
  return foundAttribute;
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
  if (!terminal) return;
  out.endView();
  out.placeCursor(0, 0);
  out.endView();
  if (!readyForConsole()) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!consoleInfo(&info)) return;
  visibleWindow(info, &clearedColumns, &clearedRows);
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y;
  COORD home = {0, 0};
  DWORD written;
  FillConsoleOutputCharacterA(output, ' ', cells, home, &written);
  FillConsoleOutputAttribute(output, attribute, cells, home, &written);
  SetConsoleCursorPosition(output, home);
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
  if (terminal || stdinConsole) out.flush();
  int key;
  if (capture::nextKey(&key)) return key;
  if (stdinConsole) return _getch();
  unsigned char c;
  return _read(0, &c, 1) == 1 ? c : kSpaceKey;
}

void pause(int32_t ms) {
  if (terminal || ms > 0) out.flush();
  if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

void limitViewRows(int16_t rows) {
  if (terminal) out.limitRows(rows);
}

void windowSize(int16_t* columns, int16_t* rows) {
  *columns = 0;
  *rows = 0;
  if (!terminal) return;
  if (capturing) {
    *columns = bufferColumns;
    *rows = bufferRows;
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info)) {
    visibleWindow(info, columns, rows);
  }
}

bool windowChanged() {
  if (!terminal || capturing) return false;
  SHORT columns;
  SHORT rows;
  windowSize(&columns, &rows);
  return columns != clearedColumns || rows != clearedRows;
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

int nextMemoryByte(bool) {
  int byte = -1;
  capture::nextKeyByte(&byte);
  return byte;
}

}  // namespace

int readCommand() {
  if (terminal || stdinConsole) out.flush();
  if (capture::keysFromMemory()) return keys.decode(nextMemoryByte);
  if (stdinConsole) return readConsoleKey();
  return keys.decode(nextInputByte);
}

bool keyWaiting() {
  if (keys.hasPending()) return true;
  return !capture::keysFromMemory() && stdinConsole && _kbhit();
}

namespace {

HANDLE asHandle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

bool openInput(const char* name, InputFile* file) {
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open.
  HANDLE handle = CreateFileA(name, GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool disk = GetFileType(handle) == FILE_TYPE_DISK;
  if (disk && GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(handle);
    return false;
  }
  LARGE_INTEGER size;
  file->handle = reinterpret_cast<intptr_t>(handle);
  file->size = disk && GetFileSizeEx(handle, &size) ? size.QuadPart : 0;
  return true;
}

int64_t readInput(const InputFile& file, char* into, int64_t n) {
  int64_t total = 0;
  while (total < n) {
    int64_t left = n - total;
    DWORD piece = left < (1 << 30) ? static_cast<DWORD>(left) : (1 << 30);
    DWORD got = 0;
    if (!ReadFile(asHandle(file.handle), into + total, piece, &got, nullptr)) {
      return -1;
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

void closeInput(InputFile* file) {
  if (file->handle != -1) CloseHandle(asHandle(file->handle));
  file->handle = -1;
}

namespace {

bool writeNew(const char* name, DWORD access, DWORD creation, const char* bytes,
              int32_t n) {
  HANDLE handle = CreateFileA(name, access, FILE_SHARE_READ, nullptr, creation,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  size_t size = static_cast<size_t>(n);
  bool ok = GetFileType(handle) == FILE_TYPE_CHAR
                ? writeToDevice(handle, bytes, size)
                : writeHandle(handle, bytes, size);
  return CloseHandle(handle) && ok;
}

bool writeInPlace(const char* name, const char* bytes, int32_t n) {
  return writeNew(name, GENERIC_WRITE, CREATE_ALWAYS, bytes, n);
}

enum Target { kMissing, kRegular, kOther };

// What the name stands for now. For a regular file, `path` becomes its final
// path (a symbolic link looked through) and `attributes` its attributes.
Target examine(const char* name, std::string* path, DWORD* attributes) {
  HANDLE handle =
      CreateFileA(name, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Something that does not open stands there (a link to a missing file,
    // say): it is written through its name.
    bool exists = GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
    return exists ? kOther : kMissing;
  }
  Target target = kOther;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) == FILE_TYPE_DISK &&
      GetFileInformationByHandle(handle, &info) &&
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    target = kRegular;
    *attributes = info.dwFileAttributes;
    char final[MAX_PATH + 8];
    DWORD n = GetFinalPathNameByHandleA(handle, final, sizeof final, 0);
    if (n > 0 && n < sizeof final) path->assign(final, n);
  }
  CloseHandle(handle);
  return target;
}

// The directory part of a path, with its separator; "." for none.
std::string directoryOf(const std::string& path) {
  size_t end = path.find_last_of("\\/:");
  if (end == std::string::npos) return ".";
  return path.substr(0, end + 1);
}

}  // namespace

bool replaceFile(const char* name, const char* bytes, int32_t n) {
  if (name[0] == '\0') return false;
  std::string target = name;
  DWORD attributes = 0;
  Target kind = examine(name, &target, &attributes);
  if (kind == kOther) return writeInPlace(name, bytes, n);
  // Nothing may write over a read-only file.
  if (attributes & FILE_ATTRIBUTE_READONLY) return false;
  // An existing file is never rewritten in place: without a temporary file
  // beside it, the write fails and the file stays.
  char temp[MAX_PATH + 1];
  if (!GetTempFileNameA(directoryOf(target).c_str(), "mtp", 0, temp)) {
    return kind == kMissing &&
           writeNew(name, GENERIC_WRITE, CREATE_NEW, bytes, n);
  }
  memcpy(tempPath, temp, sizeof temp);
  bool ok = writeNew(temp, GENERIC_WRITE, TRUNCATE_EXISTING, bytes, n);
  // The new file keeps a hidden or system file's attributes.
  DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  if (ok && kept != 0) ok = SetFileAttributesA(temp, kept);
  ok = ok && MoveFileExA(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFileA(temp);
  tempPath[0] = '\0';
  return ok;
}

bool appendToFile(const char* name, const char* bytes, int32_t n) {
  return writeNew(name, FILE_APPEND_DATA, OPEN_ALWAYS, bytes, n);
}

namespace {

// Reads to the end, at most limit + 1 bytes; a pipe whose writer closed it
// has ended.
NamedRead readToEnd(HANDLE handle, size_t limit, std::string* bytes) {
  char block[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(handle, block, sizeof block, &got, nullptr)) {
      return GetLastError() == ERROR_BROKEN_PIPE ? NamedRead::kRead
                                                 : NamedRead::kCannotRead;
    }
    if (got == 0) return NamedRead::kRead;
    if (got > limit - bytes->size()) return NamedRead::kTooLarge;
    bytes->append(block, got);
  }
}

}  // namespace

NamedRead readNamedFile(const char* name, size_t limit, std::string* bytes) {
  bytes->clear();
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open.
  HANDLE handle = CreateFileA(name, GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return NamedRead::kCannotRead;
  DWORD type = GetFileType(handle);
  LARGE_INTEGER size;
  NamedRead result = NamedRead::kCannotRead;
  if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
    result = NamedRead::kNotAFile;  // the console, NUL, a printer
  } else if (type == FILE_TYPE_DISK && !GetFileSizeEx(handle, &size)) {
    result = NamedRead::kCannotRead;
  } else if (type == FILE_TYPE_DISK &&
             static_cast<uint64_t>(size.QuadPart) > limit) {
    result = NamedRead::kTooLarge;
  } else {
    result = readToEnd(handle, limit, bytes);
  }
  CloseHandle(handle);
  return result;
}

namespace {

// The directory the program started in, kept from the first
// enterDirectory on; empty when it could not be read.
bool directoryEntered = false;
std::string startDirectory;

}  // namespace

bool enterDirectory(const char* path) {
  if (!directoryEntered) {
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::string current(size, '\0');
    DWORD length = size > 0 ? GetCurrentDirectoryA(size, &current[0]) : 0;
    if (length == 0 || length >= size) return false;
    startDirectory = current.substr(0, length);
    directoryEntered = true;
  } else if (!enterStartDirectory()) {
    return false;
  }
  return SetCurrentDirectoryA(path) != 0;
}

bool enterStartDirectory() {
  return !directoryEntered || (!startDirectory.empty() &&
                               SetCurrentDirectoryA(startDirectory.c_str()));
}

void startCapture(bool terminalOutput, int16_t width, int16_t height) {
  out.flush();
  capture::start();
  out.setSink(capture::write);
  capturing = true;
  terminal = terminalOutput;
  out.setTracking(terminalOutput);
  out.setHighBytesKept(terminalOutput);
  out.setLastCellHeld(terminalOutput);
  out.setWindow(width, height);
  out.reset();
  bufferColumns = width;
  bufferRows = height;
  foundAttribute = kNominalAttribute;
  applied = kNominalAttribute;
}

}  // namespace platform
