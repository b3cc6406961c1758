// pty_run [-c COLS] [-r ROWS] [-o FILE] [-p 1] -- COMMAND ARGS...
// Runs a command with standard output and standard error on a new
// pseudo-terminal of the given size (120x40 by default) and standard input
// from /dev/null, drains everything it writes (into FILE when given), and
// prints "bytes wall-seconds cpu-seconds" to standard error, the last being
// the command's own user and system time. With -p 1 there is no terminal:
// standard output goes to FILE or /dev/null (plain mode), and bytes is 0.
// Exits with the command's status.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

[[noreturn]] void runChild(char** command, const char* plainOutput) {
  int input = open("/dev/null", O_RDONLY);
  dup2(input, 0);
  close(input);
  if (plainOutput != nullptr) {
    int output = open(plainOutput, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(output, 1);
    close(output);
  }
  setenv("TERM", "xterm", 1);
  execvp(command[0], command);
  std::perror(command[0]);
  _exit(127);
}

// Reads the terminal until the command has closed it.
long long drain(int master, FILE* copy) {
  static char chunk[1 << 16];
  long long total = 0;
  for (;;) {
    ssize_t n = read(master, chunk, sizeof chunk);
    if (n > 0) {
      total += n;
      if (copy != nullptr) std::fwrite(chunk, 1, static_cast<size_t>(n), copy);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return total;  // EIO once the last writer has gone
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  winsize size = {40, 120, 0, 0};
  const char* copyPath = nullptr;
  bool plain = false;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
    if (i + 1 >= argc) break;
    if (std::strcmp(argv[i], "-c") == 0)
      size.ws_col = static_cast<unsigned short>(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "-r") == 0)
      size.ws_row = static_cast<unsigned short>(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "-o") == 0) copyPath = argv[i + 1];
    if (std::strcmp(argv[i], "-p") == 0) plain = std::atoi(argv[i + 1]) != 0;
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr,
                 "usage: %s [-c COLS] [-r ROWS] [-o FILE] -- COMMAND...\n",
                 argv[0]);
    return 2;
  }
  double start = now();
  long long bytes = 0;
  pid_t child;
  if (plain) {
    child = fork();
    if (child == 0) runChild(argv + i + 1, copyPath ? copyPath : "/dev/null");
  } else {
    FILE* copy = copyPath != nullptr ? std::fopen(copyPath, "wb") : nullptr;
    int master;
    child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) runChild(argv + i + 1, nullptr);
    if (child > 0) bytes = drain(master, copy);
    if (copy != nullptr) std::fclose(copy);
  }
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  int status = 0;
  rusage usage;
  wait4(child, &status, 0, &usage);
  double seconds = now() - start;
  double cpu =
      static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) *
          1e-6;
  std::fprintf(stderr, "%lld %.6f %.6f\n", bytes, seconds, cpu);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
