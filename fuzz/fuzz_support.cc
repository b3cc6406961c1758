/*
 * Gives fuzz targets a scratch directory of their own under TMPDIR (or /tmp), and file helpers
 * that only take names relative to it. enterPrivateDirectory creates it, changes into it and
 * registers its removal at exit, so it must run before the others. clearPrivateDirectory empties
 * it between inputs. The confined read and write turn backslashes into slashes. takeUntil splits
 * fuzz input at separators, and isKnownFailure tells expected failure messages apart by pointer.
 */
#include "fuzz_support.h"

#include <errno.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "foundation/failure.h"

namespace fuzz {
namespace {

// Stays empty until enterPrivateDirectory fills it; an empty first byte tells removal there is
// nothing to remove.
char privateDirectory[4096] = "";

int removeEntry(const char* path, const struct stat*, int, struct FTW* at) {
  // FTW_DEPTH visits contents before their directory, and level 0 is the root, which is kept so
  // clearing leaves a place to write; with FTW_PHYS, links are removed rather than followed.
  if (at->level > 0) remove(path);  // the directory itself stays
  return 0;
}

void removePrivateDirectory() {
  if (privateDirectory[0] == '\0') return;
  // Steps out first so the working directory is not inside what is removed.
  if (chdir("/") != 0) return;
  nftw(privateDirectory, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  rmdir(privateDirectory);
}

}  // namespace

void enterPrivateDirectory() {
  const char* base = getenv("TMPDIR");
  if (base == nullptr || base[0] == '\0') base = "/tmp";
  snprintf(privateDirectory, sizeof privateDirectory,
           "%s/multitape-fuzz-XXXXXX", base);
  // mkdtemp replaces the six X's in place, so the buffer then holds the real path.
  if (mkdtemp(privateDirectory) == nullptr || chdir(privateDirectory) != 0) {
    perror("multitape fuzz: private directory");
    abort();
  }
  atexit(removePrivateDirectory);
}

void clearPrivateDirectory() {
  require(privateDirectory[0] != '\0', "no private directory");
  nftw(privateDirectory, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool isConfinedName(const std::string& name) {
  return !name.empty() && name.find('\0') == std::string::npos &&
         name.find("..") == std::string::npos && name[0] != '/' &&
         name[0] != '\\' && name.find(':') == std::string::npos;
}

bool writeConfinedFile(const std::string& name, const std::string& bytes) {
  require(isConfinedName(name), "writing outside the private directory");
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // Makes each slash's prefix, so "a/b/c.txt" makes "a" then "a/b"; mkdir failing on an existing
  // directory is ignored, and fopen reports real failures.
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && ok;
}

std::string readConfinedFile(const std::string& name) {
  require(isConfinedName(name), "reading outside the private directory");
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  std::string content;
  FILE* file = fopen(path.c_str(), "rb");
  // A missing or unreadable file reads as empty.
  if (file == nullptr) return content;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
    content.append(chunk, n);
  fclose(file);
  return content;
}

bool isKnownFailure(const char* message) {
  static const char* const kKnown[] = {
      failure::kNoOptionFile, failure::kNoTaskFile,   failure::kCannotOpen,
      failure::kTapeStart,    failure::kTapeCount,    failure::kCommas,
      failure::kCopyTape,     failure::kMoveCount,    failure::kLeftEnd,
      failure::kBadMove,      failure::kNoTransition, failure::kCannotWrite,
  };
  for (const char* known : kKnown) {
    // Compares pointers, not text: only the constants themselves match, never an equal copy.
    if (message == known) return true;
  }
  return false;
}

// With "ab||cd" and separator "||", returns "ab" and leaves data at "cd" with size 2; with no
// separator, returns everything and leaves size 0.
std::string takeUntil(const uint8_t*& data, size_t& size,
                      const std::string& separator) {
  const char* begin = reinterpret_cast<const char*>(data);
  std::string all(begin, size);
  size_t at = all.find(separator);
  if (at == std::string::npos) {
    data += size;
    size = 0;
    return all;
  }
  data += at + separator.size();
  size -= at + separator.size();
  return all.substr(0, at);
}

void require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "multitape fuzz: expectation broken: %s\n", what);
  abort();
}

}  // namespace fuzz
