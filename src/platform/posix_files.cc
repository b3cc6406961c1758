// POSIX file access. Input files are opened without blocking. The output
// file is written whole to a temporary file beside its target and renamed
// over it; a device or a FIFO is written in place. Directories are held
// open and names looked up in them, so no absolute path is ever formed and
// a working directory of any depth works. The terminal half is posix.cc;
// the state of both is posix_backend.h.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/control_bytes.h"
#include "platform/platform.h"
#include "platform/posix_backend.h"

namespace platform {
namespace {

// Backslashes are directory separators.
std::string mapName(const char* name) {
  std::string mapped(name);
  for (char& c : mapped) {
    if (c == '\\') c = '/';
  }
  return mapped;
}

// A directory held for lookups: opened for search only where the system
// can, so that a directory the user may write but not list still works.
#ifdef O_PATH
const int kDirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
const int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Symbolic links followed at most on the way to the output file, as the
// system's own lookup allows.
const int kMostLinks = 40;

using posix::backend;

// Every signal blocked while it lives.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

// SIGPIPE and SIGXFSZ held off while the output file is written, so that a
// FIFO whose reader left or a file-size limit makes the write fail (EPIPE,
// EFBIG) instead of ending the program. The signal that such a failed
// write raised is discarded; any other comes when the hold ends.
class WriteSignalsHeld {
 public:
  WriteSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGPIPE);
    sigaddset(&held, SIGXFSZ);
    sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~WriteSignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  WriteSignalsHeld(const WriteSignalsHeld&) = delete;
  WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

  void writeFailedWith(int error) {
    if (error == EPIPE) discard(SIGPIPE);
    if (error == EFBIG) discard(SIGXFSZ);
  }

 private:
  // A pending signal is discarded when it is set to be ignored.
  static void discard(int sig) {
    sigset_t pending;
    if (sigpending(&pending) != 0 || !sigismember(&pending, sig)) return;
    struct sigaction ignore;
    struct sigaction kept;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(sig, &ignore, &kept) == 0) sigaction(sig, &kept, nullptr);
  }

  sigset_t saved_;
};

bool writeToDescriptor(intptr_t fd, const char* bytes, size_t n) {
  return posix::writeAll(static_cast<int>(fd), bytes, n);
}

// Writes the whole content to an opened output file and closes it. A
// terminal device is given the content as the step view shows such bytes,
// after what was written to standard output before.
bool writeAndClose(int fd, const char* bytes, int32_t n) {
  bool terminal = isatty(fd);
  if (terminal) posix::beforeWritingToTerminalDevice();
  WriteSignalsHeld held;
  size_t size = static_cast<size_t>(n);
  bool ok = terminal
                ? writeMaskedToDevice(bytes, size, false, writeToDescriptor, fd)
                : posix::writeAll(fd, bytes, size);
  if (!ok) held.writeFailedWith(errno);
  return close(fd) == 0 && ok;
}

// Where the output file goes: a directory held open and a name in it,
// every symbolic link on the way followed, and what stands there now.
struct Target {
  Target() = default;
  ~Target() {
    if (directory >= 0) close(directory);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  int directory = -1;
  std::string name;
  bool exists = false;
  struct stat info;
};

// Holds the directory part of `path` (looked up from `from` when relative)
// and takes its last name; a path ending in '/' names the directory itself.
bool enter(Target* target, int from, const std::string& path) {
  size_t slash = path.rfind('/');
  std::string directory =
      slash == std::string::npos ? "." : path.substr(0, slash + 1);
  target->name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (target->name.empty()) target->name = ".";
  int fd = openat(from, directory.c_str(), kDirectoryFlags);
  if (fd < 0) return false;
  if (target->directory >= 0) close(target->directory);
  target->directory = fd;
  return true;
}

// The text of a symbolic link; "" when it cannot be read.
std::string readLink(int directory, const std::string& name) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t n =
        readlinkat(directory, name.c_str(), buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buffer.size()) {
      return std::string(buffer.data(), static_cast<size_t>(n));
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool findTarget(const std::string& path, Target* target) {
  if (!enter(target, AT_FDCWD, path)) return false;
  for (int links = 0; links <= kMostLinks; ++links) {
    if (fstatat(target->directory, target->name.c_str(), &target->info,
                AT_SYMLINK_NOFOLLOW) != 0) {
      target->exists = false;
      return errno == ENOENT;
    }
    if (!S_ISLNK(target->info.st_mode)) {
      target->exists = true;
      return true;
    }
    std::string link = readLink(target->directory, target->name);
    if (link.empty() || !enter(target, target->directory, link)) return false;
  }
  return false;
}

// A device or a FIFO, as it stands: neither created nor truncated. Should
// a regular file have taken its place meanwhile, it is left alone.
bool writeInPlace(const Target& target, const char* bytes, int32_t n) {
  int fd = openat(target.directory, target.name.c_str(),
                  O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  return writeAndClose(fd, bytes, n);
}

// A name for a temporary file, ".multitape-" and six letters that differ
// from process to process, moment to moment and attempt to attempt.
void nameTemporary(unsigned attempt, char* name) {
  static const char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t v = static_cast<uint64_t>(getpid()) << 32;
  v ^= static_cast<uint64_t>(now.tv_sec) << 20;
  v ^= static_cast<uint64_t>(now.tv_nsec);
  v ^= static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15u;
  static const char kPrefix[] = ".multitape-";
  memcpy(name, kPrefix, sizeof kPrefix - 1);
  name += sizeof kPrefix - 1;
  for (int i = 0; i < 6; ++i) {
    name[i] = kLetters[v % (sizeof kLetters - 1)];
    v /= sizeof kLetters - 1;
  }
  name[6] = '\0';
}

// Creates a temporary file in the directory under a name no file has yet,
// recorded for removal by a signal handler; -1 when none can be made.
int createTemporary(int directory) {
  SignalsBlocked blocked;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    nameTemporary(attempt, backend.temporaryName);
    int fd = openat(directory, backend.temporaryName,
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      backend.temporaryDirectory = directory;
      backend.temporaryActive = 1;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

mode_t newFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The replacement gets the old file's owner and group where the process
// may set them, the group alone where only that is allowed. False where
// neither is: the replacement stays the user's own.
bool takeOwner(int fd, const struct stat& old) {
  struct stat made;
  if (fstat(fd, &made) != 0) return false;
  if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return true;
  return fchown(fd, old.st_uid, old.st_gid) == 0 ||
         fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The replacement gets the old file's permission bits, set after its owner
// (a change of owner clears the set-user-ID and set-group-ID bits); a new
// file gets 0666 less the umask, as a create would.
bool takeOwnerAndMode(int fd, const Target& target) {
  if (!target.exists) return fchmod(fd, newFileMode()) == 0;
  takeOwner(fd, target.info);
  return fchmod(fd, target.info.st_mode & 07777) == 0;
}

// Writes the content to a temporary file beside the target and renames it
// over the target; on any failure the temporary file goes and the target
// stays as it was.
bool writeBeside(const Target& target, const char* bytes, int32_t n) {
  int fd = createTemporary(target.directory);
  if (fd < 0) return false;
  bool ok = takeOwnerAndMode(fd, target);
  if (ok) {
    ok = writeAndClose(fd, bytes, n);
  } else {
    close(fd);
  }
  SignalsBlocked blocked;
  ok = ok && renameat(target.directory, backend.temporaryName, target.directory,
                      target.name.c_str()) == 0;
  if (!ok) unlinkat(target.directory, backend.temporaryName, 0);
  backend.temporaryActive = 0;
  return ok;
}

}  // namespace

namespace posix {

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

void removeTemporaryFile() {
  if (backend.temporaryActive) {
    unlinkat(backend.temporaryDirectory, backend.temporaryName, 0);
  }
}

}  // namespace posix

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

bool replaceFile(const char* name, const char* bytes, int32_t n) {
  std::string path = mapName(name);
  Target target;
  if (path.empty() || !findTarget(path, &target)) return false;
  if (target.exists && !S_ISREG(target.info.st_mode)) {
    return writeInPlace(target, bytes, n);
  }
  // A file the user may not write is refused, as an ordinary open would
  // refuse it, although the directory might allow replacing it.
  if (target.exists &&
      faccessat(target.directory, target.name.c_str(), W_OK, 0) != 0) {
    return false;
  }
  return writeBeside(target, bytes, n);
}

bool appendToFile(const char* name, const char* bytes, int32_t n) {
  int fd = open(
      mapName(name).c_str(),
      O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return writeAndClose(fd, bytes, n);
}

namespace {

// Reads to the end, at most limit + 1 bytes: one more than the limit tells
// that the file passes it.
NamedRead readToEnd(int fd, size_t limit, std::string* bytes) {
  char block[1 << 16];
  for (;;) {
    ssize_t got = read(fd, block, sizeof block);
    if (got == 0) return NamedRead::kRead;
    if (got < 0) {
      if (errno == EINTR) continue;
      return NamedRead::kCannotRead;
    }
    size_t room = limit - bytes->size();
    if (static_cast<size_t>(got) > room) return NamedRead::kTooLarge;
    bytes->append(block, static_cast<size_t>(got));
  }
}

}  // namespace

NamedRead readNamedFile(const char* name, size_t limit, std::string* bytes) {
  bytes->clear();
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return NamedRead::kCannotRead;
  struct stat info;
  NamedRead result = NamedRead::kCannotRead;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    result = NamedRead::kCannotRead;
  } else if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    result = NamedRead::kNotAFile;
  } else if (S_ISREG(info.st_mode) &&
             static_cast<uint64_t>(info.st_size) > limit) {
    result = NamedRead::kTooLarge;
  } else {
    if (S_ISREG(info.st_mode))
      bytes->reserve(static_cast<size_t>(info.st_size));
    result = readToEnd(fd, limit, bytes);
  }
  close(fd);
  return result;
}

bool enterDirectory(const char* path) {
  if (!backend.directoryEntered) {
    backend.startDirectory = open(".", kDirectoryFlags);
    backend.directoryEntered = true;
  } else if (!enterStartDirectory()) {
    return false;
  }
  return chdir(path) == 0;
}

bool enterStartDirectory() {
  return !backend.directoryEntered ||
         (backend.startDirectory >= 0 && fchdir(backend.startDirectory) == 0);
}

}  // namespace platform
