// Batch runs at the edges of what the system gives (POSIX only): memory
// that runs out under an address-space limit, standard output whose reader
// has left, and a cases file that never ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define MULTITAPE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MULTITAPE_ASAN 1
#endif
#endif

namespace e2e {
namespace {

// One input tape, one work tape. On "#a..." the heads walk over the input
// copying it, then halt; on "#g" they move right for ever, the tapes
// growing by a cell each step.
const char kRules[] = R"(s #,# -> # RR t
t a,^ -> \0 RR t
t ^,^ -> # CC end
t g,^ -> # RR grow
grow ^,^ -> \0 RR grow
t l,^ -> ^ CC t
)";

std::vector<File> growerTask(const std::string& cases) {
  return {{"work/option.txt", "task.txt\n"},
          {"task.txt", "rules.txt 1 tapes.txt 1 out.txt 0\n"},
          {"rules.txt", kRules},
          {"cases.txt", cases}};
}

// Under a limit on its address space the growing case runs out of memory
// and fails alone: it gives its memory back, so the case after it, which
// needs megabytes of its own, passes, and the table is complete.
TEST(BatchPosix, CaseOutOfMemoryFailsAlone) {
#ifdef MULTITAPE_ASAN
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
#endif
  const size_t kWord = 4 << 20;  // 4 MiB: the last case's tape, twice
  std::string word = "#" + std::string(kWord, 'a');
  Sandbox sandbox;
  sandbox.write(
      growerTask("#a => #a#\n#g => halt\n" + word + " => " + word + "#\n"));
  RunOptions options;
  options.input = Input::kDevNull;
  options.args = {"--batch", "cases.txt",   "-j",
                  "1",       "--max-steps", "1000000000000"};
  options.inChild = [] {
    rlimit limit = {64 << 20, 64 << 20};
    setrlimit(RLIMIT_AS, &limit);
  };
  RunResult result = sandbox.run(options);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ("", result.err);
  std::vector<std::string> lines;
  for (size_t begin = 0, end; begin < result.out.size(); begin = end + 1) {
    end = result.out.find('\n', begin);
    if (end == std::string::npos) end = result.out.size();
    lines.push_back(result.out.substr(begin, end - begin));
  }
  ASSERT_EQ(4u, lines.size()) << result.out;
  EXPECT_EQ("case 1 (line 1): PASS, 3 steps, 3 cells", lines[0]);
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex("case 2 \\(line 2\\): FAIL, [0-9]+ steps, [0-9]+ "
                           "cells: expected halt, got out of memory")))
      << lines[1];
  EXPECT_EQ("case 3 (line 3): PASS, " + std::to_string(kWord + 2) + " steps, " +
                std::to_string(kWord + 2) + " cells",
            lines[2]);
  EXPECT_EQ("2 passed, 1 failed", lines[3]);
}

// With SIGPIPE ignored, a write into a pipe whose reader has left fails:
// the batch stops at once, with the system's reason. Every case after the
// first runs for ever, so a batch that went on would outlast the harness.
TEST(BatchPosix, ClosedStandardOutputStopsTheBatch) {
  std::string cases = "#a => halt\n";
  for (int i = 0; i < 200; ++i) cases += "#g => halt\n";
  Sandbox sandbox;
  sandbox.write(growerTask(cases));
  RunOptions options;
  options.input = Input::kDevNull;
  options.stdoutClosedPipe = true;
  options.args = {"--batch", "cases.txt",   "-j",
                  "2",       "--max-steps", "1000000000000000"};
  options.inChild = [] { signal(SIGPIPE, SIG_IGN); };
  RunResult result = sandbox.run(options);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ("multitape: write error: Broken pipe\n", result.err);
}

// A reader that leaves while a case runs for ever (standard output a FIFO
// read up to the first line, then closed) is noticed without a write: with
// SIGPIPE ignored the batch stops with the system's reason; otherwise the
// signal ends it, as a write would. A batch that waited for the case would
// outlast the harness.
TEST(BatchPosix, ReaderThatLeavesDuringACaseStopsTheBatch) {
  struct Row {
    bool ignored;
    int exitStatus;
    int signal;
    std::string err;
  };
  for (const Row& row :
       {Row{true, 1, 0, "multitape: write error: Broken pipe\n"},
        Row{false, -1, SIGPIPE, ""}}) {
    SCOPED_TRACE(row.ignored ? "SIGPIPE ignored" : "SIGPIPE by default");
    Sandbox sandbox;
    sandbox.write(growerTask("#a => #a#\n#l => halt\n#l => halt\n"));
    ASSERT_EQ(0, mkfifo(sandbox.path("out").c_str(), 0600));
    std::string first;
    // Not inherited by the program, which would keep the FIFO read.
    std::thread reader([&] {
      int fd = open(sandbox.path("out").c_str(), O_RDONLY | O_CLOEXEC);
      char c;
      while (fd >= 0 && read(fd, &c, 1) == 1 && c != '\n') first += c;
      if (fd >= 0) close(fd);
    });
    RunOptions options;
    options.input = Input::kDevNull;
    options.stdoutPath = sandbox.path("out");
    options.args = {"--batch", "cases.txt",   "-j",
                    "1",       "--max-steps", "1000000000000000"};
    if (row.ignored) options.inChild = [] { signal(SIGPIPE, SIG_IGN); };
    RunResult result = sandbox.run(options);
    reader.join();
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ("case 1 (line 1): PASS, 3 steps, 3 cells", first);
    EXPECT_EQ(row.exitStatus, result.exitStatus) << result;
    EXPECT_EQ(row.signal, result.signal) << result;
    EXPECT_EQ(row.err, result.err);
  }
}

// A cases file that is a device, or a file past the size limit, is refused
// unread; a FIFO that does not end after at most the size limit.
TEST(BatchPosix, EndlessCasesFileIsRefused) {
  Sandbox sandbox;
  sandbox.write(growerTask(""));
  sandbox.write(File{"big.txt", ""});
  ASSERT_EQ(0, truncate(sandbox.path("big.txt").c_str(), (64 << 20) + 1));
  ASSERT_EQ(0, mkfifo(sandbox.path("endless").c_str(), 0600));
  // A writer that fills the FIFO until its reader leaves.
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    int fd = open(sandbox.path("endless").c_str(), O_WRONLY);
    std::string lines;
    while (lines.size() < (64 << 10)) lines += "#a => halt\n";
    while (fd >= 0 && write(fd, lines.data(), lines.size()) > 0) {
    }
    _exit(0);
  }
  struct Row {
    std::string name;
    std::string why;
  };
  for (const Row& row : {Row{"/dev/zero", "it is not a regular file or a FIFO"},
                         Row{"big.txt", "it is larger than 64 MiB"},
                         Row{"endless", "it is larger than 64 MiB"}}) {
    RunOptions options;
    options.input = Input::kDevNull;
    options.args = {"--batch", row.name};
    RunResult result = sandbox.run(options);
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(2, result.exitStatus) << result;
    EXPECT_EQ("multitape: cannot read the cases file '" + row.name + "': " +
                  row.why + "\nTry 'multitape --help' for more information.\n",
              result.err);
  }
  kill(writer, SIGKILL);
  int status = 0;
  waitpid(writer, &status, 0);
}

}  // namespace
}  // namespace e2e
