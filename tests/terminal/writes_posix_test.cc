// Output reaches the terminal in one write call per step view, and a colour
// sequence only when the colours change. Watched with strace on the real
// program in a pseudo-terminal.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "program.h"
#include "terminal_test.h"

namespace {

// One traced system call: its name, first argument and, for read and
// write, the bytes.
struct Call {
  std::string name;
  int fd = -1;
  std::string bytes;
};

// strace -xx writes every byte of a buffer as \xHH.
std::string decode(const std::string& line, size_t quote) {
  std::string bytes;
  for (size_t i = quote + 1; i + 3 < line.size() && line[i] == '\\'; i += 4) {
    bytes += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
  }
  return bytes;
}

std::vector<Call> parseTrace(const std::string& trace) {
  std::vector<Call> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    size_t open = line.find('(');
    if (open == std::string::npos || line.compare(0, 3, "---") == 0) continue;
    Call call;
    call.name = line.substr(0, open);
    call.fd = atoi(line.c_str() + open + 1);
    size_t quote = line.find('"', open);
    if (quote != std::string::npos) call.bytes = decode(line, quote);
    calls.push_back(call);
  }
  return calls;
}

bool isKeyRead(const Call& call) {
  return call.name == "read" && call.fd == 0;
}
bool isOutput(const Call& call) {
  return call.name == "write" && call.fd == 1;
}
bool isPause(const Call& call) {
  return call.name == "nanosleep" || call.name == "clock_nanosleep";
}

// The write calls to standard output between key reads: one list per stretch
// of the run that no key read interrupts.
std::vector<std::vector<Call>> stretchesBetweenKeyReads(
    const std::vector<Call>& calls) {
  std::vector<std::vector<Call>> stretches(1);
  for (const Call& call : calls) {
    if (isKeyRead(call)) stretches.emplace_back();
    if (isOutput(call) || isPause(call)) stretches.back().push_back(call);
  }
  return stretches;
}

// Every colour sequence (ESC [ ... m) in the output, in order.
std::vector<std::string> colourSequences(const std::string& output) {
  std::vector<std::string> sequences;
  for (size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    size_t end = output.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && output[end] == 'm') {
      sequences.push_back(output.substr(at, end + 1 - at));
    }
  }
  return sequences;
}

bool straceWorks() {
  return system("strace -o /dev/null true >/dev/null 2>&1") == 0;
}

const char kHome[] = "\x1b[1;1H";  // every step view starts there

TEST_F(ScreenTest, OneWritePerStepAndColoursOnlyWhenTheyChangePosix) {
  if (programHasRunner()) GTEST_SKIP() << "the program runs under a runner";
  if (!straceWorks()) {
    GTEST_SKIP() << "strace cannot trace here (missing, or ptrace refused)";
  }
  // The copy machine over 16 symbols: 18 steps, with a pause of 1 ms.
  Task task;
  task.rules =
      "q0 #,# -> # RR q1\n"
      "q1 a,^ -> \\0 RR q1\n"
      "q1 b,^ -> \\0 RR q1\n"
      "q1 ^,^ -> # CC end\n";
  task.tapes = {"#abbabaabbaababba"};
  task.delayMs = 1;
  const int steps = 18;
  writeTask(dir_, task);
  ProgramCommand command = multitapeIn(dir_.path());
  command.argv.insert(
      command.argv.begin(),
      {"strace", "-o", dir_.path() + "/trace.txt", "-e",
       "trace=read,write,nanosleep,clock_nanosleep", "-xx", "-s", "1000000"});
  // A leak check at exit (in a sanitizer build) cannot stop the threads of
  // a process that strace already traces.
  const char* asan = getenv("ASAN_OPTIONS");
  command.environment.push_back(std::string("ASAN_OPTIONS=") +
                                (asan != nullptr ? asan : "") +
                                ":detect_leaks=0");
  screen_.reset(new PtyScreen(24, 80));
  ASSERT_TRUE(screen().start(command)) << screen().error();

  // Start, one step in step mode, then the space: continuous running.
  ASSERT_TRUE(screen().waitForText("CC end")) << screen().describe();
  screen().type("k");
  ASSERT_TRUE(screen().waitForRow(0, "q0[")) << screen().describe();
  screen().type("k");
  ASSERT_TRUE(screen().waitForRow(0, "q1[a")) << screen().describe();
  screen().type(" ");
  ASSERT_TRUE(screen().waitForText("press SPACE")) << screen().describe();
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  ASSERT_EQ(0, screen().exitCode()) << screen().describe();

  std::vector<std::vector<Call>> stretches =
      stretchesBetweenKeyReads(parseTrace(dir_.read("trace.txt")));
  // Before the start key: the listing. Then the first two steps, each in
  // one write; then the running steps; then the reset at exit.
  ASSERT_EQ(5u, stretches.size());
  for (int i : {1, 2}) {
    ASSERT_EQ(1u, stretches[i].size()) << "step " << i;
    EXPECT_EQ(1, countOf(stretches[i][0].bytes, kHome)) << "step " << i;
  }
  // Running: write, pause, write, pause, ... and at last the banner with
  // the prompt, written before the prompt's key read.
  const std::vector<Call>& running = stretches[3];
  int views = 0;
  for (size_t i = 0; i < running.size(); ++i) {
    bool shouldWrite = i % 2 == 0;
    ASSERT_EQ(shouldWrite, isOutput(running[i])) << "call " << i;
    if (!shouldWrite || i + 1 == running.size()) continue;
    EXPECT_EQ(0u, running[i].bytes.find(kHome)) << "call " << i;
    EXPECT_EQ(1, countOf(running[i].bytes, kHome)) << "call " << i;
    ++views;
  }
  EXPECT_EQ(steps - 2, views);
  EXPECT_NE(std::string::npos, running.back().bytes.find(" __ END __"));
  EXPECT_NE(std::string::npos, running.back().bytes.find("press SPACE"));

  std::string output;
  int writes = 0;
  for (const std::vector<Call>& stretch : stretches) {
    for (const Call& call : stretch) {
      if (isOutput(call)) output += call.bytes, ++writes;
    }
  }
  std::vector<std::string> colours = colourSequences(output);
  for (size_t i = 1; i < colours.size(); ++i) {
    EXPECT_NE(colours[i - 1], colours[i]) << "colour sequence " << i;
  }
  std::cout << "[ writes   ] " << steps << " steps, " << writes
            << " write calls to standard output in all, one per step view; "
            << colours.size() << " colour sequences\n";
}

}  // namespace
