// Batch runs through the real binary: the table of results (exact), the
// exit status, every kind of expectation, the step limit, lines that are
// not cases, a task that does not load, the JSON document read back, and
// the same output whatever the number of threads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "json_value.h"
#include "task.h"

namespace e2e {
namespace {

// Whether the process has ended (a zombie not yet waited for, or gone).
bool hasEnded(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

// One input tape, two work tapes. A word of a and b is copied onto tape 1
// and gets one x per letter on tape 2. After a letter, q has no rule
// (owibka sostoyaniya), l walks the heads off the left end, m takes a move
// X (no such move), and z loops for ever.
const char kRules[] = R"(\ copy a word of a and b, one x per letter
start #,#,# -> #,# RRR copy
copy {ab},, -> \0,x RRR copy
copy ^,, -> ,, CCC done
copy z,, -> ,, CCC loop
copy m,, -> ,, XCC copy
copy l,, -> ,, LLL back
back ,, -> ,, LLL back
loop ,, -> ,, CCC loop
)";

// The tapes file, output file and delay are not used: there is no tapes
// file, and a pause of the delay would outlast the test.
std::vector<File> kindsTask(const std::string& cases) {
  return {{"work/option.txt", "task.txt\n"},
          {"task.txt", "rules.txt 1 tapes.txt 2 out.txt 100000\n"},
          {"rules.txt", kRules},
          {"cases.txt", cases}};
}

// Every kind of expectation, each met.
const char kAllPass[] = R"(\ every kind of expectation
#ab => #ab #xx
#ab => #ab^^ *

#   => # #
#ba => halt
#aq => fail
#aq => fail owibka sostoyaniya
#al => fail nelzia uxodit'
#m  => fail takogo
)";

const char kAllPassTable[] = R"(case 1 (line 2): PASS, 4 steps
case 2 (line 3): PASS, 4 steps
case 3 (line 5): PASS, 2 steps
case 4 (line 6): PASS, 4 steps
case 5 (line 7): PASS, 2 steps
case 6 (line 8): PASS, 2 steps
case 7 (line 9): PASS, 4 steps
case 8 (line 10): PASS, 1 step
8 passed, 0 failed
)";

// Every kind of expectation missed; the looping case stops at the step
// limit and the cases after it still run.
const char kSomeFail[] = R"(#ab => #ab #xx
#ab => #ba #xx
#ab => * #x
#ab => halt
#ab => fail
#aq => halt
#aq => #a *
#aq => fail owibka sostoyaniya
#al => fail owibka
#az => halt
#az => fail
#b  => #b #x
)";

const std::string kSomeFailTable =
    "case 1 (line 1): PASS, 4 steps\n"
    "case 2 (line 2): FAIL, 4 steps: expected #ba #xx, got #ab #xx\n"
    "case 3 (line 3): FAIL, 4 steps: expected * #x, got #ab #xx\n"
    "case 4 (line 4): PASS, 4 steps\n"
    "case 5 (line 5): FAIL, 4 steps: expected fail, got #ab #xx\n"
    "case 6 (line 6): FAIL, 2 steps: expected halt, got fail owibka "
    "sostoyaniya\n"
    "case 7 (line 7): FAIL, 2 steps: expected #a *, got fail owibka "
    "sostoyaniya\n"
    "case 8 (line 8): PASS, 2 steps\n"
    "case 9 (line 9): FAIL, 4 steps: expected fail owibka, got fail nelzia "
    "uxodit' daleko na levo =) \n"
    "case 10 (line 10): FAIL, 500 steps: expected halt, got the step limit\n"
    "case 11 (line 11): FAIL, 500 steps: expected fail, got the step limit\n"
    "case 12 (line 12): PASS, 3 steps\n"
    "4 passed, 8 failed\n";

// Lines that are not cases, each reported with its line number; the case
// after them still runs.
const char kBadLines[] =
    "\\ lines that are not cases\n"
    "#ab #ab #xx\n"
    "#ab #b => halt\n"
    "=> halt\n"
    "ab => halt\n"
    "#ab => #ab\n"
    "#ab => #ab #xx #\n"
    "#ab => #ab xx\n"
    "#ab => halt now\n"
    "#ab =>\n"
    "#ab => Halt\n"
    "#ab=> halt\n"
    "#ab => #ab #xx\n";

const char kBadLinesTable[] =
    "case 1 (line 2): FAIL, cannot be read: no '=>' after the input tapes\n"
    "case 2 (line 3): FAIL, cannot be read: 2 input tape words before '=>', "
    "but the task has 1 input tape\n"
    "case 3 (line 4): FAIL, cannot be read: 0 input tape words before '=>', "
    "but the task has 1 input tape\n"
    "case 4 (line 5): FAIL, cannot be read: input tape word 1 does not begin "
    "with '#'\n"
    "case 5 (line 6): FAIL, cannot be read: 1 word after '=>', but the task "
    "has 2 work tapes\n"
    "case 6 (line 7): FAIL, cannot be read: 3 words after '=>', but the task "
    "has 2 work tapes\n"
    "case 7 (line 8): FAIL, cannot be read: expected work tape 2 does not "
    "begin with '#' and is not '*'\n"
    "case 8 (line 9): FAIL, cannot be read: words after 'halt'\n"
    "case 9 (line 10): FAIL, cannot be read: nothing after '=>'\n"
    "case 10 (line 11): FAIL, cannot be read: 1 word after '=>', but the task "
    "has 2 work tapes\n"
    "case 11 (line 12): FAIL, cannot be read: no '=>' after the input tapes\n"
    "case 12 (line 13): PASS, 4 steps\n"
    "1 passed, 11 failed\n";

// One input tape, no work tapes: words of a.
std::vector<File> noWorkTapesTask(const std::string& cases) {
  return {{"work/option.txt", "task.txt\n"},
          {"task.txt", "rules.txt 1 tapes.txt 0 out.txt 0\n"},
          {"rules.txt", "q0 # -> - R q1\nq1 a -> - R q1\nq1 ^ -> - C end\n"},
          {"cases.txt", cases}};
}

struct BatchCase {
  std::string name;
  std::vector<File> files;
  std::vector<std::string> args;
  std::string out;  // standard output, exactly
  int status;
};

void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name;
}

RunResult runBatch(Sandbox& sandbox, const std::vector<std::string>& args) {
  RunOptions options;
  options.keys = "x x ";
  options.args = args;
  return sandbox.run(options);
}

class BatchTest : public testing::TestWithParam<BatchCase> {};

// No key is read and no file is written.
TEST_P(BatchTest, PrintsTheTable) {
  const BatchCase& c = GetParam();
  Sandbox sandbox;
  sandbox.write(c.files);
  std::vector<std::string> before = sandbox.list();
  RunResult result = runBatch(sandbox, c.args);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(c.status, result.exitStatus) << result;
  EXPECT_EQ(c.out, result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, result.keysRead);
  EXPECT_EQ(before, sandbox.list());
}

std::string loadFailure(const std::string& message) {
  return "\a\n\n" + message + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchTest,
    testing::Values(
        BatchCase{"AllPass",
                  kindsTask(kAllPass),
                  {"--batch", "cases.txt"},
                  kAllPassTable,
                  0},
        BatchCase{"SomeFail",
                  kindsTask(kSomeFail),
                  {"--batch", "cases.txt", "--max-steps", "500"},
                  kSomeFailTable,
                  1},
        BatchCase{"LinesThatAreNotCases",
                  kindsTask(kBadLines),
                  {"--batch=cases.txt"},
                  kBadLinesTable,
                  1},
        // Without --max-steps the limit is ten million steps.
        BatchCase{"DefaultStepLimit",
                  kindsTask("#z => halt\n#a => #a #x\n"),
                  {"--batch", "cases.txt", "-j", "1"},
                  "case 1 (line 1): FAIL, 10000000 steps: expected halt, got "
                  "the step limit\n"
                  "case 2 (line 2): PASS, 3 steps\n"
                  "1 passed, 1 failed\n",
                  1},
        // A machine that halts exactly at the limit passes.
        BatchCase{"HaltAtTheStepLimit",
                  kindsTask("#ab => halt\n#ab => fail\n"),
                  {"--batch", "cases.txt", "--max-steps", "4"},
                  "case 1 (line 1): PASS, 4 steps\n"
                  "case 2 (line 2): FAIL, 4 steps: expected fail, got #ab "
                  "#xx\n"
                  "1 passed, 1 failed\n",
                  1},
        BatchCase{"CrLfLineEnds",
                  kindsTask("\\ comment\r\n#ab => #ab #xx\r\n\r\n"
                            "#aq => fail owibka sostoyaniya\r\n"),
                  {"--batch", "cases.txt"},
                  "case 1 (line 2): PASS, 4 steps\n"
                  "case 2 (line 4): PASS, 2 steps\n"
                  "2 passed, 0 failed\n",
                  0},
        BatchCase{"NoCases",
                  kindsTask("\\ nothing yet\n\n"),
                  {"--batch", "cases.txt"},
                  "0 passed, 0 failed\n",
                  0},
        BatchCase{"NoWorkTapes",
                  noWorkTapesTask("#aa =>\n#ab =>\n#ab => fail\n#a => fail\n"
                                  "#a => halt\n"),
                  {"--batch", "cases.txt"},
                  "case 1 (line 1): PASS, 4 steps\n"
                  "case 2 (line 2): FAIL, 2 steps: expected halt, got fail "
                  "owibka sostoyaniya\n"
                  "case 3 (line 3): PASS, 2 steps\n"
                  "case 4 (line 4): FAIL, 3 steps: expected fail, got halt\n"
                  "case 5 (line 5): PASS, 3 steps\n"
                  "3 passed, 2 failed\n",
                  1},
        // A rules file without rules: every run has halted at its start.
        BatchCase{"NoRules",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "rules.txt 1 tapes.txt 2 out.txt 0"},
                   {"rules.txt", "\\ nothing\n"},
                   {"cases.txt", "#ab => # #\n#ab => fail\n"}},
                  {"--batch", "cases.txt"},
                  "case 1 (line 1): PASS, 0 steps\n"
                  "case 2 (line 2): FAIL, 0 steps: expected fail, got # #\n"
                  "1 passed, 1 failed\n",
                  1},
        // A task that does not load is reported once, as a run reports it,
        // without the prompt.
        BatchCase{"NoOptionFile",
                  {{"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  loadFailure(kNoOptionFile),
                  1},
        BatchCase{"BadTapeCount",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "rules.txt -1 tapes.txt 2 out.txt 0"},
                   {"rules.txt", kRules},
                   {"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  loadFailure(kTapeCount),
                  1},
        BatchCase{"NoRulesFile",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "nosuch.txt 1 tapes.txt 2 out.txt 0"},
                   {"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  loadFailure(kCannotOpen),
                  1},
        BatchCase{"RefusedRulesName",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "a/rules.txt 1 tapes.txt 2 out.txt 0"},
                   {"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  std::string(kRefused) + loadFailure(kCannotOpen),
                  1},
        BatchCase{"MalformedRule",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "rules.txt 1 tapes.txt 2 out.txt 0"},
                   {"rules.txt", "start #,# -> #,# RRR copy\n"},
                   {"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  loadFailure(kCommas),
                  1}),
    [](const testing::TestParamInfo<BatchCase>& info) {
      return info.param.name;
    });

// The same table whatever the number of threads, also with more threads
// than cases. The looping cases take far longer than the one after them,
// which is done first on more than one thread.
TEST(Batch, SameOutputForAnyNumberOfJobs) {
  std::string table =
      std::regex_replace(kSomeFailTable, std::regex(" 500 "), " 300000 ");
  Sandbox sandbox;
  sandbox.write(kindsTask(kSomeFail));
  for (const char* jobs : {"1", "4", "100"}) {
    RunResult result = runBatch(
        sandbox, {"--batch", "cases.txt", "--max-steps=300000", "-j", jobs});
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(1, result.exitStatus) << result;
    EXPECT_EQ(table, result.out) << "-j " << jobs;
  }
}

// A case's line reaches standard output, here a FIFO, once the case is
// done, while a later case still runs (one that loops for ever).
TEST(BatchPosix, EachLineReachesAPipeWhileALaterCaseRuns) {
  Sandbox sandbox;
  sandbox.write(kindsTask("#ab => #ab #xx\n#az => halt\n"));
  const std::string fifo = sandbox.path("table.fifo");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // Opened for reading first, so that the program's end opens at once.
  int table = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(table, 0);
  RunOptions options;
  options.args = {"--batch", "cases.txt", "--max-steps=9223372036854775807",
                  "-j", "1"};
  options.stdoutPath = fifo;
  std::string firstLine;
  bool stillRunning = false;
  options.whileRunning = [&](pid_t pid) {
    int waitMs = static_cast<int>(runTimeoutSeconds() * 1000);
    char bytes[256];
    while (firstLine.find('\n') == std::string::npos) {
      pollfd ready = {table, POLLIN, 0};
      if (poll(&ready, 1, waitMs) <= 0) break;
      ssize_t n = read(table, bytes, sizeof bytes);
      if (n <= 0) break;
      firstLine.append(bytes, static_cast<size_t>(n));
    }
    stillRunning = kill(pid, 0) == 0 && !hasEnded(pid);
    kill(pid, SIGKILL);
  };
  RunResult result = sandbox.run(options);
  close(table);
  EXPECT_EQ("case 1 (line 1): PASS, 4 steps\n", firstLine);
  EXPECT_TRUE(stillRunning) << "the second case had ended";
  EXPECT_EQ(SIGKILL, result.signal) << result;
}

// The cases file is named relative to the directory the program starts
// in, the task relative to TASK_DIR.
TEST(Batch, CasesFileFromTheStartingDirectory) {
  Sandbox sandbox;
  std::vector<File> files = kindsTask("#a => halt\n");
  for (File& file : files) file.name = "task/" + file.name;
  files.push_back({"cases.txt", "#ab => #ab #xx\n"});
  sandbox.write(files);
  RunResult result = runBatch(sandbox, {"task", "--batch", "cases.txt"});
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_EQ("case 1 (line 1): PASS, 4 steps\n1 passed, 0 failed\n", result.out);
}

// The Windows build writes its usage lines in text mode: CR LF.
std::string lines(const std::string& text) {
  const char* runner = getenv("MULTITAPE_RUNNER");
  if (runner == nullptr || *runner == '\0') return text;
  return std::regex_replace(text, std::regex("\r\n"), "\n");
}

TEST(Batch, CasesFileThatCannotBeReadIsAUsageMistake) {
  Sandbox sandbox;
  sandbox.write(kindsTask(kAllPass));
  sandbox.makeDir("dir");
  for (const char* name : {"nosuch.txt", "dir"}) {
    RunResult result = runBatch(sandbox, {"--batch", name});
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(2, result.exitStatus) << result;
    EXPECT_EQ("", result.out);
    EXPECT_EQ(std::string("multitape: cannot read the cases file '") + name +
                  "'\nTry 'multitape --help' for more information.\n",
              lines(result.err));
  }
}

// The JSON document read back: one line of facts per case.
std::string strings(const JsonValue& list) {
  if (list.isNull()) return "null";
  std::string text = "[";
  for (const JsonValue& item : list.items) {
    if (text.size() > 1) text += " ";
    text += item.isNull() ? "null" : item.text;
  }
  return text + "]";
}

std::string expectedText(const JsonValue& expected) {
  if (expected.isNull()) return "null";
  std::string kind = expected["kind"].text;
  if (kind == "tapes") return strings(expected["tapes"]);
  if (kind == "fail") {
    EXPECT_EQ((std::vector<std::string>{"kind", "message"}), expected.names());
    const JsonValue& message = expected["message"];
    return message.isNull() ? "fail" : "fail \"" + message.text + "\"";
  }
  EXPECT_EQ(std::vector<std::string>{"kind"}, expected.names());
  return kind;
}

std::string caseText(const JsonValue& c) {
  EXPECT_EQ((std::vector<std::string>{"case", "line", "passed", "input",
                                      "expected", "outcome", "steps",
                                      "work_tapes", "message", "error"}),
            c.names());
  auto orNull = [](const JsonValue& v) {
    return v.isNull() ? std::string("null") : v.text;
  };
  return c["case"].text + " line " + c["line"].text + " " +
         (c["passed"].boolean ? "passed" : "failed") + " " +
         strings(c["input"]) + " " + expectedText(c["expected"]) + " " +
         c["outcome"].text + " " + orNull(c["steps"]) + " " +
         strings(c["work_tapes"]) + " message " + orNull(c["message"]) +
         " error " + orNull(c["error"]);
}

JsonValue runJson(Sandbox& sandbox, const std::vector<std::string>& args,
                  int status) {
  RunResult result = runBatch(sandbox, args);
  EXPECT_FALSE(result.timedOut) << result;
  EXPECT_EQ(status, result.exitStatus) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  std::string out = result.out;
  // One document, printable ASCII apart from its line feeds.
  out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
  for (unsigned char c : out) {
    if (c < 0x20 || c >= 0x7F) {
      ADD_FAILURE() << "byte " << static_cast<int>(c) << " in the JSON";
      break;
    }
  }
  return parseJson(result.out);
}

TEST(Batch, JsonHoldsTheFactsOfEveryCase) {
  Sandbox sandbox;
  sandbox.write(kindsTask(std::string(kSomeFail) + "\\ comment\n#ab =>\n"));
  JsonValue doc = runJson(
      sandbox, {"--batch", "cases.txt", "--json", "--max-steps", "500"}, 1);
  EXPECT_EQ((std::vector<std::string>{"failure", "cases", "passed", "failed"}),
            doc.names());
  EXPECT_TRUE(doc["failure"].isNull());
  EXPECT_EQ("4", doc["passed"].text);
  EXPECT_EQ("9", doc["failed"].text);
  std::vector<std::string> cases;
  for (const JsonValue& c : doc["cases"].items) cases.push_back(caseText(c));
  std::vector<std::string> expected = {
      "1 line 1 passed [#ab] [#ab #xx] halt 4 [#ab #xx] message null error "
      "null",
      "2 line 2 failed [#ab] [#ba #xx] halt 4 [#ab #xx] message null error "
      "null",
      "3 line 3 failed [#ab] [null #x] halt 4 [#ab #xx] message null error "
      "null",
      "4 line 4 passed [#ab] halt halt 4 [#ab #xx] message null error null",
      "5 line 5 failed [#ab] fail halt 4 [#ab #xx] message null error null",
      "6 line 6 failed [#aq] halt fail 2 [#a #x] message owibka sostoyaniya "
      "error null",
      "7 line 7 failed [#aq] [#a null] fail 2 [#a #x] message owibka "
      "sostoyaniya error null",
      "8 line 8 passed [#aq] fail \"owibka sostoyaniya\" fail 2 [#a #x] "
      "message owibka sostoyaniya error null",
      "9 line 9 failed [#al] fail \"owibka\" fail 4 [#a #x] message nelzia "
      "uxodit' daleko na levo =)  error null",
      "10 line 10 failed [#az] halt step_limit 500 [#a #x] message sliwkom "
      "mnogo wagov error null",
      "11 line 11 failed [#az] fail step_limit 500 [#a #x] message sliwkom "
      "mnogo wagov error null",
      "12 line 12 passed [#b] [#b #x] halt 3 [#b #x] message null error null",
      "13 line 14 failed null null unreadable null null message null error "
      "nothing after '=>'",
  };
  EXPECT_EQ(expected, cases);
}

// One input tape copied onto the one work tape up to its first blank.
std::vector<File> copyTask(const std::string& cases) {
  return {{"work/option.txt", "task.txt"},
          {"task.txt", "rules.txt 1 tapes.txt 1 out.txt 0"},
          {"rules.txt",
           "q0 #,# -> # RR q1\nq1 ^,^ -> ^ CC end\nq1 ,^ -> \\0 RR q1\n"},
          {"cases.txt", cases}};
}

// Every byte of the tapes and of the cases file comes back as it was, and
// the document stays printable ASCII.
TEST(Batch, JsonKeepsEveryByte) {
  std::string word =
      std::string("#\x01\x08\x0b\x0c\x1f\"\\/\x7f\x80\xc3\xa9\xff", 14) +
      std::string(1, '\0') + "z";
  std::string message = std::string("o\x01\"\\\x80\xff", 6);
  Sandbox sandbox;
  sandbox.write(copyTask(word + " => " + word + "^^\n" + word + " => fail " +
                         message + " \r\n"));
  JsonValue doc = runJson(sandbox, {"--batch", "cases.txt", "--json"}, 1);
  const JsonValue& cases = doc["cases"];
  ASSERT_EQ(2u, cases.items.size());
  EXPECT_EQ(word, cases.items[0]["input"].items.at(0).text);
  EXPECT_EQ(word + "^^", cases.items[0]["expected"]["tapes"].items.at(0).text);
  EXPECT_EQ(word, cases.items[0]["work_tapes"].items.at(0).text);
  EXPECT_TRUE(cases.items[0]["passed"].boolean);
  EXPECT_EQ(message, cases.items[1]["expected"]["message"].text);
  EXPECT_FALSE(cases.items[1]["passed"].boolean);
}

// In plain mode the table holds the bytes as they are.
TEST(Batch, TableKeepsTheBytesInPlainMode) {
  std::string word = std::string("#\x01\x7f\xff", 4);
  Sandbox sandbox;
  sandbox.write(copyTask(word + " => #\x02\n"));
  RunResult result = runBatch(sandbox, {"--batch", "cases.txt"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ("case 1 (line 1): FAIL, 5 steps: expected #\x02, got " + word +
                "\n0 passed, 1 failed\n",
            result.out);
}

// One input tape and one work tape; on "#g" both heads move right for
// ever, a cell more on each tape at every step. Its cases: "#g" between
// two that halt at once.
std::vector<File> growingTask() {
  return {{"work/option.txt", "task.txt\n"},
          {"task.txt", "rules.txt 1 tapes.txt 1 out.txt 0\n"},
          {"rules.txt",
           "s #,# -> # RR t\nt a,^ -> # CC end\nt g,^ -> # RR grow\n"
           "grow ^,^ -> \\0 RR grow\n"},
          {"cases.txt", "#a => ##\n#g => halt\n#a => ##\n"}};
}

// --max-memory: the case whose tapes would pass its share of the budget
// fails alone, out of memory; the cases running at once share the budget,
// so with two at a time each has half.
TEST(Batch, MaxMemoryRefusesACaseBeyondItsShare) {
  struct Row {
    std::vector<std::string> args;
    int64_t steps;
  };
  for (const Row& row : {Row{{"--max-memory", "2K", "-j", "1"}, 788},
                         Row{{"--max-memory=2k", "-j2"}, 348},
                         Row{{"--max-memory", "2048", "--jobs", "2"}, 348}}) {
    Sandbox sandbox;
    sandbox.write(growingTask());
    std::vector<std::string> args = {"--batch", "cases.txt"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    RunResult result = runBatch(sandbox, args);
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(1, result.exitStatus) << result;
    EXPECT_EQ(
        "case 1 (line 1): PASS, 2 steps\n"
        "case 2 (line 2): FAIL, " +
            std::to_string(row.steps) +
            " steps: expected halt, got out of memory\n"
            "case 3 (line 3): PASS, 2 steps\n"
            "2 passed, 1 failed\n",
        result.out);
  }
  Sandbox sandbox;
  sandbox.write(growingTask());
  JsonValue doc = runJson(
      sandbox, {"--batch", "cases.txt", "--max-memory", "2K", "-j1", "--json"},
      1);
  ASSERT_EQ(3u, doc["cases"].items.size());
  EXPECT_EQ(
      "2 line 2 failed [#g] halt out_of_memory 788 null message "
      "null error null",
      caseText(doc["cases"].items[1]));
}

TEST(Batch, JsonOfATaskThatDoesNotLoad) {
  Sandbox sandbox;
  sandbox.write({{"work/option.txt", "task.txt"},
                 {"task.txt", "a/rules.txt 1 tapes.txt 2 out.txt 0"},
                 {"cases.txt", kAllPass}});
  JsonValue doc = runJson(sandbox, {"--batch", "cases.txt", "--json"}, 1);
  EXPECT_EQ((std::vector<std::string>{"failure", "cases", "passed", "failed"}),
            doc.names());
  EXPECT_EQ(kCannotOpen, doc["failure"].text);
  EXPECT_TRUE(doc["cases"].items.empty());
  EXPECT_EQ("0", doc["passed"].text);
  EXPECT_EQ("0", doc["failed"].text);
}

TEST(Batch, JsonWithoutCases) {
  Sandbox sandbox;
  sandbox.write(kindsTask(""));
  JsonValue doc = runJson(sandbox, {"--batch", "cases.txt", "--json"}, 0);
  EXPECT_TRUE(doc["failure"].isNull());
  EXPECT_EQ(JsonValue::Kind::kArray, doc["cases"].kind);
  EXPECT_TRUE(doc["cases"].items.empty());
  EXPECT_EQ("0", doc["passed"].text);
}

}  // namespace
}  // namespace e2e
