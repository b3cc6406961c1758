// The language server (--lsp) of a release build on a rules file of 5,000
// rules in a task directory, driven as an editor drives it through pipes:
//  - one keystroke (a next state changed, then changed back) to the
//    diagnostics of that version: the longest and the median of 40, which
//    must stay within 50 ms;
//  - the peak memory of the server over 10,000 keystrokes, against
//    --check's on the same task (at most 3 times), and its resident set
//    after 1,000 and after 10,000 keystrokes (steady: at most a tenth more).
//
//   lsp_benchmark BINARY WORK_DIR
//
// POSIX only; prints a few lines and ends with status 1 when a bound is
// not kept.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int kStates = 1000;  // 5 rules each
const int kKeystrokes = 40;
const int kEdits = 10000;

std::string rulesText() {
  std::string text = "\\ 5,000 rules: 1,000 states of 5 rules\n";
  const char* reads[] = {"a", "b", "c", "d", "^"};
  for (int s = 0; s < kStates; ++s) {
    std::string state = "state" + std::to_string(s);
    std::string next = "state" + std::to_string((s + 1) % kStates);
    for (const char* read : reads) {
      text += state + " " + read + ",^ -> " + read + " RR " +
              (read[0] == '^' ? std::string("done") : next) + "\n";
    }
  }
  return text;
}

void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A JSON string's content for bytes of printable ASCII and line feeds.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

struct Server {
  pid_t pid = -1;
  int in = -1;   // its standard input
  int out = -1;  // its standard output
  std::string pending;

  void send(const std::string& body) {
    std::string bytes =
        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    for (size_t at = 0; at < bytes.size();) {
      ssize_t put = ::write(in, bytes.data() + at, bytes.size() - at);
      if (put <= 0) {
        std::perror("write");
        std::exit(2);
      }
      at += static_cast<size_t>(put);
    }
  }

  // The next message's body; empty when the server ends.
  std::string receive() {
    for (;;) {
      size_t header = pending.find("\r\n\r\n");
      if (header != std::string::npos) {
        size_t length = std::stoul(pending.substr(16, header - 16));
        if (pending.size() >= header + 4 + length) {
          std::string body = pending.substr(header + 4, length);
          pending.erase(0, header + 4 + length);
          return body;
        }
      }
      char chunk[65536];
      ssize_t got = ::read(out, chunk, sizeof chunk);
      if (got <= 0) return std::string();
      pending.append(chunk, static_cast<size_t>(got));
    }
  }

  // Waits for the diagnostics of a version of the document.
  void awaitVersion(long version) {
    std::string end = "\"version\":" + std::to_string(version) + "}";
    for (;;) {
      std::string body = receive();
      if (body.empty()) {
        std::fprintf(stderr, "the server ended\n");
        std::exit(2);
      }
      if (body.find("publishDiagnostics") != std::string::npos &&
          body.size() >= end.size() + 1 &&
          body.compare(body.size() - end.size() - 1, end.size(), end) == 0) {
        return;
      }
    }
  }

  long statusKib(const char* field) const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    std::string name = std::string(field) + ":";
    while (std::getline(status, line)) {
      if (line.compare(0, name.size(), name) == 0) {
        return std::atol(line.c_str() + name.size());
      }
    }
    return -1;
  }
};

Server start(const std::string& binary, const std::string& dir) {
  int toServer[2];
  int fromServer[2];
  if (pipe(toServer) != 0 || pipe(fromServer) != 0) std::exit(2);
  Server server;
  server.pid = fork();
  if (server.pid == 0) {
    dup2(toServer[0], 0);
    dup2(fromServer[1], 1);
    close(toServer[1]);
    close(fromServer[0]);
    if (chdir(dir.c_str()) != 0) _exit(2);
    execl(binary.c_str(), binary.c_str(), "--lsp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toServer[0]);
  close(fromServer[1]);
  server.in = toServer[1];
  server.out = fromServer[0];
  return server;
}

// --check's peak resident set on the task, in KiB.
long checkPeakKib(const std::string& binary, const std::string& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    if (chdir(dir.c_str()) != 0) _exit(2);
    execl(binary.c_str(), binary.c_str(), "--check",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss;
}

std::string change(const std::string& uri, long version, int line, int from,
                   int to, const std::string& text) {
  std::string range = "{\"start\":{\"line\":" + std::to_string(line) +
                      ",\"character\":" + std::to_string(from) +
                      "},\"end\":{\"line\":" + std::to_string(line) +
                      ",\"character\":" + std::to_string(to) + "}}";
  return "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didChange\","
         "\"params\":{\"textDocument\":{\"uri\":\"" +
         uri + "\",\"version\":" + std::to_string(version) +
         "},\"contentChanges\":[{\"range\":" + range + ",\"text\":\"" + text +
         "\"}]}}";
}

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BINARY WORK_DIR\n", argv[0]);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  std::string binary = argv[1];
  std::string dir = argv[2];
  std::string rules = rulesText();
  if (system(("mkdir -p '" + dir + "/work'").c_str()) != 0) return 2;
  write(dir + "/work/option.txt", "task.txt\n");
  write(dir + "/task.txt", "rules.txt 1 tapes.txt 1 out.txt 0\n");
  write(dir + "/tapes.txt", "#abcd\n");
  write(dir + "/rules.txt", rules);
  char real[4096];
  if (realpath(dir.c_str(), real) == nullptr) return 2;
  std::string uri = std::string("file://") + real + "/rules.txt";

  Server server = start(binary, dir);
  server.send(
      "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\","
      "\"params\":{\"capabilities\":{}}}");
  server.receive();
  server.send(
      "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didOpen\","
      "\"params\":{\"textDocument\":{\"uri\":\"" +
      uri + "\",\"languageId\":\"multitape\",\"version\":1,\"text\":\"" +
      escaped(rules) + "\"}}}");
  server.awaitVersion(1);

  // Keystrokes: the next state of line 2501 ("state500 a,^ -> a RR
  // state501") loses its last digit's value, then gets it back.
  long version = 1;
  std::vector<double> latencies;
  int line = 2501;
  int at = 27;  // the last digit of "state501"
  for (int k = 0; k < kKeystrokes; ++k) {
    Clock::time_point sent = Clock::now();
    server.send(change(uri, ++version, line, at, at + 1, k % 2 ? "1" : "9"));
    server.awaitVersion(version);
    latencies.push_back(milliseconds(Clock::now() - sent));
  }
  std::sort(latencies.begin(), latencies.end());
  double median = latencies[latencies.size() / 2];
  double longest = latencies.back();
  std::printf(
      "  one keystroke to its diagnostics, 5,000 rules: median "
      "%.1f ms, longest %.1f ms (of %d)\n",
      median, longest, kKeystrokes);

  // Edits: a letter typed and taken back, 100 at a time without waiting.
  long afterThousand = 0;
  for (int e = 0; e < kEdits;) {
    for (int i = 0; i < 100; ++i, ++e) {
      bool type = e % 2 == 0;
      server.send(change(uri, ++version, 10 + e % 4000, 0, type ? 0 : 1,
                         type ? "x" : ""));
    }
    if (e % 1000 == 0) {
      server.awaitVersion(version);
      if (e == 1000) afterThousand = server.statusKib("VmRSS");
    }
  }
  long afterAll = server.statusKib("VmRSS");
  long peak = server.statusKib("VmHWM");
  close(server.in);
  int status;
  waitpid(server.pid, &status, 0);
  long checkPeak = checkPeakKib(binary, dir);
  std::printf(
      "  peak memory over %d keystrokes: %ld KiB, --check's %ld KiB "
      "(%.2f times)\n",
      kEdits, peak, checkPeak,
      static_cast<double>(peak) / static_cast<double>(checkPeak));
  std::printf("  resident after 1,000 keystrokes %ld KiB, after %d %ld KiB\n",
              afterThousand, kEdits, afterAll);
  bool ok = longest <= 50 && peak <= 3 * checkPeak &&
            afterAll * 10 <= afterThousand * 11;
  std::printf("  within 50 ms, 3 times --check's memory, steady: %s\n",
              ok ? "ok" : "NOT OK");
  return ok ? 0 : 1;
}
