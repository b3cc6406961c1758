// Windows backend, file half: input files opened for shared reading, the
// output file written whole to a temporary file beside its target and
// moved over it (a device is written in place), and the directories
// entered. The console half is windows.cc; the state of both is
// windows_backend.h.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0600  // Vista: GetFinalPathNameByHandleA
#endif

#include <string.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/control_bytes.h"
#include "platform/platform.h"
#include "platform/windows_backend.h"

namespace platform {
namespace {

using windows::backend;

// Console writes are kept below the size older consoles refuse in one call.
const DWORD kLargestWrite = 16384;

bool writeToHandle(intptr_t handle, const char* bytes, size_t n) {
  return windows::writeAll(reinterpret_cast<HANDLE>(handle), bytes, n);
}

// An output file that is a character device (the console, a serial line)
// gets the content as the console shows such bytes in terminal mode, after
// the output so far, in the console's attribute from the start.
bool writeToDevice(HANDLE handle, const char* bytes, size_t n) {
  windows::beforeWritingToCharacterDevice();
  bool ok = writeMaskedToDevice(bytes, n, true, writeToHandle,
                                reinterpret_cast<intptr_t>(handle));
  windows::afterWritingToCharacterDevice();
  return ok;
}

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
                : windows::writeAll(handle, bytes, size);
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
  memcpy(backend.temporaryPath, temp, sizeof temp);
  bool ok = writeNew(temp, GENERIC_WRITE, TRUNCATE_EXISTING, bytes, n);
  // The new file keeps a hidden or system file's attributes.
  DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  if (ok && kept != 0) ok = SetFileAttributesA(temp, kept);
  ok = ok && MoveFileExA(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFileA(temp);
  backend.temporaryPath[0] = '\0';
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

bool enterDirectory(const char* path) {
  if (!backend.directoryEntered) {
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::string current(size, '\0');
    DWORD length = size > 0 ? GetCurrentDirectoryA(size, &current[0]) : 0;
    if (length == 0 || length >= size) return false;
    backend.startDirectory = current.substr(0, length);
    backend.directoryEntered = true;
  } else if (!enterStartDirectory()) {
    return false;
  }
  return SetCurrentDirectoryA(path) != 0;
}

bool enterStartDirectory() {
  return !backend.directoryEntered ||
         (!backend.startDirectory.empty() &&
          SetCurrentDirectoryA(backend.startDirectory.c_str()));
}

namespace windows {

bool writeAll(HANDLE handle, const char* bytes, size_t n) {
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

void removeTemporaryFile() {
  if (backend.temporaryPath[0] != '\0') DeleteFileA(backend.temporaryPath);
}

}  // namespace windows

}  // namespace platform
