// Batch runs through the real binary: the table of results (exact), the
// exit status, every kind of expectation, the step limit, cases that do not
// fit the task, a task that does not load, the JSON document read back,
// and the same output whatever the number of threads.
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
#include <sstream>
#include <string>
#include <vector>

#include "batch_json.h"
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

// The cells: both work heads move with the input head, to the blank after
// the word (cell 3 for #ab: 4 + 4 cells); on 'q' no rule applies on cell 2
// (3 + 3); 'l' goes back from cell 2 to the left end.
const char kAllPassTable[] = R"(case 1 (line 2): PASS, 4 steps, 8 cells
case 2 (line 3): PASS, 4 steps, 8 cells
case 3 (line 5): PASS, 2 steps, 4 cells
case 4 (line 6): PASS, 4 steps, 8 cells
case 5 (line 7): PASS, 2 steps, 6 cells
case 6 (line 8): PASS, 2 steps, 6 cells
case 7 (line 9): PASS, 4 steps, 6 cells
case 8 (line 10): PASS, 1 step, 4 cells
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

// What a halt gives names the state it entered.
const std::string kSomeFailTable =
    "case 1 (line 1): PASS, 4 steps, 8 cells\n"
    "case 2 (line 2): FAIL, 4 steps, 8 cells: expected #ba #xx, got #ab #xx "
    "halt done\n"
    "case 3 (line 3): FAIL, 4 steps, 8 cells: expected * #x, got #ab #xx "
    "halt done\n"
    "case 4 (line 4): PASS, 4 steps, 8 cells\n"
    "case 5 (line 5): FAIL, 4 steps, 8 cells: expected fail, got #ab #xx "
    "halt done\n"
    "case 6 (line 6): FAIL, 2 steps, 6 cells: expected halt, got fail owibka "
    "sostoyaniya\n"
    "case 7 (line 7): FAIL, 2 steps, 6 cells: expected #a *, got fail owibka "
    "sostoyaniya\n"
    "case 8 (line 8): PASS, 2 steps, 6 cells\n"
    "case 9 (line 9): FAIL, 4 steps, 6 cells: expected fail owibka, got fail "
    "nelzia uxodit' daleko na levo =) \n"
    "case 10 (line 10): FAIL, 500 steps, 6 cells: expected halt, got the step "
    "limit\n"
    "case 11 (line 11): FAIL, 500 steps, 6 cells: expected fail, got the step "
    "limit\n"
    "case 12 (line 12): PASS, 3 steps, 6 cells\n"
    "4 passed, 8 failed (2 hit the step limit)\n";

// Cases whose tape words do not fit the task: failed cases of the task,
// each saying why; the case after them still runs.
const char kMismatches[] =
    "#ab #b => halt\n"
    "=> halt\n"
    "#ab => #ab\n"
    "#ab => #ab #xx #\n"
    "#ab =>\n"
    "#ab => #ab halt done\n"
    "#ab => #ab #xx\n";

const char kMismatchesTable[] =
    "case 1 (line 1): FAIL, does not fit the task: 2 input tape words before "
    "'=>', but the task has 1 input tape\n"
    "case 2 (line 2): FAIL, does not fit the task: 0 input tape words before "
    "'=>', but the task has 1 input tape\n"
    "case 3 (line 3): FAIL, does not fit the task: 1 work tape word after "
    "'=>', but the task has 2 work tapes\n"
    "case 4 (line 4): FAIL, does not fit the task: 3 work tape words after "
    "'=>', but the task has 2 work tapes\n"
    "case 5 (line 5): FAIL, does not fit the task: 0 work tape words after "
    "'=>', but the task has 2 work tapes\n"
    "case 6 (line 6): FAIL, does not fit the task: 1 work tape word after "
    "'=>', but the task has 2 work tapes\n"
    "case 7 (line 7): PASS, 4 steps, 8 cells\n"
    "1 passed, 6 failed\n";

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

class BatchTest : public testing::TestWithParam<BatchCase> {};

// No key is read and no file is written.
TEST_P(BatchTest, PrintsTheTable) {
  const BatchCase& c = GetParam();
  Sandbox sandbox;
  sandbox.write(c.files);
  std::vector<std::string> before = sandbox.list();
  RunResult result = runWithoutKeys(sandbox, c.args);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(c.status, result.exitStatus) << result;
  EXPECT_EQ(c.out, result.out);
  EXPECT_EQ("", result.err);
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
        BatchCase{"CasesThatDoNotFit",
                  kindsTask(kMismatches),
                  {"--batch=cases.txt"},
                  kMismatchesTable,
                  1},
        // Without --max-steps the limit is ten million steps.
        BatchCase{"DefaultStepLimit",
                  kindsTask("#z => halt\n#a => #a #x\n"),
                  {"--batch", "cases.txt", "-j", "1"},
                  "case 1 (line 1): FAIL, 10000000 steps, 4 cells: expected "
                  "halt, got the step limit\n"
                  "case 2 (line 2): PASS, 3 steps, 6 cells\n"
                  "1 passed, 1 failed (1 hit the step limit)\n",
                  1},
        // A machine that halts exactly at the limit passes.
        BatchCase{"HaltAtTheStepLimit",
                  kindsTask("#ab => halt\n#ab => fail\n"),
                  {"--batch", "cases.txt", "--max-steps", "4"},
                  "case 1 (line 1): PASS, 4 steps, 8 cells\n"
                  "case 2 (line 2): FAIL, 4 steps, 8 cells: expected fail, "
                  "got #ab #xx halt done\n"
                  "1 passed, 1 failed\n",
                  1},
        BatchCase{"CrLfLineEnds",
                  kindsTask("\\ comment\r\n#ab => #ab #xx\r\n\r\n"
                            "#aq => fail owibka sostoyaniya\r\n"),
                  {"--batch", "cases.txt"},
                  "case 1 (line 2): PASS, 4 steps, 8 cells\n"
                  "case 2 (line 4): PASS, 2 steps, 6 cells\n"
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
                  "case 1 (line 1): PASS, 4 steps, 0 cells\n"
                  "case 2 (line 2): FAIL, 2 steps, 0 cells: expected halt, "
                  "got fail owibka sostoyaniya\n"
                  "case 3 (line 3): PASS, 2 steps, 0 cells\n"
                  "case 4 (line 4): FAIL, 3 steps, 0 cells: expected fail, "
                  "got halt end\n"
                  "case 5 (line 5): PASS, 3 steps, 0 cells\n"
                  "3 passed, 2 failed\n",
                  1},
        // A rules file without rules: every run has halted at its start, in
        // no state.
        BatchCase{"NoRules",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "rules.txt 1 tapes.txt 2 out.txt 0"},
                   {"rules.txt", "\\ nothing\n"},
                   {"cases.txt", "#ab => # #\n#ab => fail\n"}},
                  {"--batch", "cases.txt"},
                  "case 1 (line 1): PASS, 0 steps, 2 cells\n"
                  "case 2 (line 2): FAIL, 0 steps, 2 cells: expected fail, "
                  "got # # halt\n"
                  "1 passed, 1 failed\n",
                  1},
        // A task that does not load is reported once, as a run reports it
        // with --explain, without the prompt; every case counts as failed.
        // A refused name is not printed: the explanation says why.
        BatchCase{"NoOptionFile",
                  {{"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  loadFailure(kNoOptionFile) +
                      "The option file .\\work\\option.txt cannot be "
                      "opened in the current directory (the task directory).\n"
                      "0 passed, 8 failed\n",
                  1},
        BatchCase{"BadTapeCount",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "rules.txt -1 tapes.txt 2 out.txt 0"},
                   {"rules.txt", kRules},
                   {"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  loadFailure(kTapeCount) +
                      "The task file gives -1 input tapes (item 2) and 2 work "
                      "tapes (item 4): neither may be negative, and there may "
                      "be at most 16383 tapes in all.\n"
                      "0 passed, 8 failed\n",
                  1},
        BatchCase{"NoRulesFile",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "nosuch.txt 1 tapes.txt 2 out.txt 0"},
                   {"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  loadFailure(kCannotOpen) +
                      "The rules file 'nosuch.txt', item 1 of the task file, "
                      "cannot be opened (missing, not readable, or a "
                      "directory).\n"
                      "0 passed, 8 failed\n",
                  1},
        BatchCase{"RefusedRulesName",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "a/rules.txt 1 tapes.txt 2 out.txt 0"},
                   {"cases.txt", kAllPass}},
                  {"--batch", "cases.txt"},
                  loadFailure(kCannotOpen) +
                      "The rules file 'a/rules.txt', item 1 of the task file, "
                      "cannot be opened: a name may not hold any of / * ? \" "
                      "< > | (directories are separated with \\).\n"
                      "0 passed, 8 failed\n",
                  1},
        BatchCase{"MalformedRule",
                  {{"work/option.txt", "task.txt"},
                   {"task.txt", "rules.txt 1 tapes.txt 2 out.txt 0"},
                   {"rules.txt", "start #,# -> #,# RRR copy\n"},
                   {"cases.txt", "#a => halt\n"}},
                  {"--batch", "cases.txt"},
                  loadFailure(kCommas) +
                      "The rules file 'rules.txt', line 1, rule 'start #,# -> "
                      "#,# RRR copy': the read sets '#,#' (word 2) must be one "
                      "element per tape (3 tapes), separated by commas; "
                      "several symbols go in braces, as {ab}.\n"
                      "0 passed, 1 failed\n",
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
    RunResult result = runWithoutKeys(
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
  EXPECT_EQ("case 1 (line 1): PASS, 4 steps, 8 cells\n", firstLine);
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
  RunResult result = runWithoutKeys(sandbox, {"task", "--batch", "cases.txt"});
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_EQ("case 1 (line 1): PASS, 4 steps, 8 cells\n1 passed, 0 failed\n",
            result.out);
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
    RunResult result = runWithoutKeys(sandbox, {"--batch", name});
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(2, result.exitStatus) << result;
    EXPECT_EQ("", result.out);
    EXPECT_EQ(std::string("multitape: cannot read the cases file '") + name +
                  "'\nTry 'multitape --help' for more information.\n",
              lines(result.err));
  }
}

const std::vector<std::string> kDirectoryMembers = {
    "failure", "explanation", "warnings", "input_count", "cases",
    "growth",  "passed",      "failed",   "step_limit"};

TEST(Batch, JsonHoldsTheFactsOfEveryCase) {
  Sandbox sandbox;
  sandbox.write(kindsTask(std::string(kSomeFail) +
                          "\\ comment\n#ab =>\n#ab => #ab #xx halt done\n"
                          "#ba => halt don\n"));
  JsonValue doc = runJson(
      sandbox, {"--batch", "cases.txt", "--json", "--max-steps", "500"}, 1);
  EXPECT_EQ(kDirectoryMembers, doc.names());
  EXPECT_TRUE(doc["failure"].isNull());
  EXPECT_TRUE(doc["explanation"].isNull());
  EXPECT_TRUE(doc["warnings"].items.empty());
  EXPECT_TRUE(doc["input_count"].isNull());
  EXPECT_TRUE(doc["growth"].isNull());
  EXPECT_EQ("5", doc["passed"].text);
  EXPECT_EQ("10", doc["failed"].text);
  EXPECT_EQ("2", doc["step_limit"].text);
  std::vector<std::string> expected = {
      "1 line 1 passed [#ab] [#ab #xx] halt done 4 8 [#ab #xx] message null "
      "error null",
      "2 line 2 failed [#ab] [#ba #xx] halt done 4 8 [#ab #xx] message null "
      "error null",
      "3 line 3 failed [#ab] [null #x] halt done 4 8 [#ab #xx] message null "
      "error null",
      "4 line 4 passed [#ab] halt halt done 4 8 [#ab #xx] message null error "
      "null",
      "5 line 5 failed [#ab] fail halt done 4 8 [#ab #xx] message null error "
      "null",
      "6 line 6 failed [#aq] halt fail copy 2 6 [#a #x] message owibka "
      "sostoyaniya error null",
      "7 line 7 failed [#aq] [#a null] fail copy 2 6 [#a #x] message owibka "
      "sostoyaniya error null",
      "8 line 8 passed [#aq] fail \"owibka sostoyaniya\" fail copy 2 6 [#a #x] "
      "message owibka sostoyaniya error null",
      "9 line 9 failed [#al] fail \"owibka\" fail back 4 6 [#a #x] message "
      "nelzia uxodit' daleko na levo =)  error null",
      "10 line 10 failed [#az] halt step_limit loop 500 6 [#a #x] message "
      "sliwkom mnogo wagov error null",
      "11 line 11 failed [#az] fail step_limit loop 500 6 [#a #x] message "
      "sliwkom mnogo wagov error null",
      "12 line 12 passed [#b] [#b #x] halt done 3 6 [#b #x] message null error "
      "null",
      "13 line 14 failed [#ab] [] mismatch null null null null message null "
      "error "
      "0 work tape words after '=>', but the task has 2 work tapes",
      "14 line 15 passed [#ab] [#ab #xx] halt done halt done 4 8 [#ab #xx] "
      "message null error null",
      "15 line 16 failed [#ba] halt don halt done 4 8 [#ba #xx] message null "
      "error null",
  };
  EXPECT_EQ(expected, casesText(doc));
  EXPECT_EQ("mismatch", doc["cases"].items.at(12)["outcome"].text);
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
  RunResult result = runWithoutKeys(sandbox, {"--batch", "cases.txt"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ("case 1 (line 1): FAIL, 5 steps, 5 cells: expected #\x02, got " +
                word + " halt end\n0 passed, 1 failed\n",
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
    RunResult result = runWithoutKeys(sandbox, args);
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(1, result.exitStatus) << result;
    EXPECT_EQ(
        "case 1 (line 1): PASS, 2 steps, 2 cells\n"
        "case 2 (line 2): FAIL, " +
            std::to_string(row.steps) + " steps, " +
            std::to_string(row.steps + 1) +
            " cells: expected halt, got out of memory\n"
            "case 3 (line 3): PASS, 2 steps, 2 cells\n"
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
      "2 line 2 failed [#g] halt out_of_memory grow 788 789 null message "
      "null error null",
      caseText(doc["cases"].items[1]));
}

// The budget is shared by the threads that run, not by the threads -j
// allows: one case runs alone, with the whole budget, however large -j
// is. The budget is just enough for that case: two running at once, each
// with half, run out of memory.
TEST(Batch, MaxMemoryIsSharedByTheThreadsThatRun) {
  const std::string word = "#" + std::string(300, 'a');
  const std::string oneCase = word + " => " + word + "#\n";
  const std::string outOfMemory =
      "FAIL, 155 steps, 156 cells: expected " + word + "#, got out of memory\n";
  struct Row {
    std::string cases;
    const char* jobs;
    int status;
    std::string out;
  };
  for (const Row& row : std::vector<Row>{
           {oneCase, "256", 0,
            "case 1 (line 1): PASS, 302 steps, 302 cells\n"
            "1 passed, 0 failed\n"},
           {oneCase + oneCase, "2", 1,
            "case 1 (line 1): " + outOfMemory +
                "case 2 (line 2): " + outOfMemory + "0 passed, 2 failed\n"}}) {
    Sandbox sandbox;
    sandbox.write({{"work/option.txt", "task.txt\n"},
                   {"task.txt", "rules.txt 1 tapes.txt 1 out.txt 0\n"},
                   {"rules.txt",
                    "s #,# -> # RR c\nc a,^ -> \\0 RR c\nc ^,^ -> # CC end\n"},
                   {"cases.txt", row.cases}});
    RunResult result = runWithoutKeys(
        sandbox,
        {"--batch", "cases.txt", "-j", row.jobs, "--max-memory", "1K"});
    EXPECT_EQ(row.status, result.exitStatus) << result;
    EXPECT_EQ(row.out, result.out);
  }
}

// Every run of a batch has its share of the budget: the cases of each
// task directory, the reference's runs and the inputs of --inputs.
TEST(Batch, MaxMemoryBoundsEveryRun) {
  std::vector<File> files;
  for (const char* dir : {"a/", "b/", "ref/"}) {
    for (const File& file : growingTask()) {
      files.push_back({dir + file.name, file.bytes});
    }
  }
  files.push_back({"ref/cases.txt", "#a\n#g\n"});
  // A machine that halts at once on every input.
  files.push_back({"c/work/option.txt", "task.txt\n"});
  files.push_back({"c/task.txt", "rules.txt 1 tapes.txt 1 out.txt 0\n"});
  files.push_back({"c/rules.txt", "s #,# -> # CC end\n"});
  Sandbox sandbox;
  sandbox.write(files);
  struct Row {
    std::vector<std::string> args;
    std::vector<std::string> lines;  // the lines that say out of memory
  };
  for (const Row& row : std::vector<Row>{
           {{"--batch", "a/cases.txt", "a", "b"},
            {"case 2 (line 2): FAIL, 788 steps, 789 cells: expected halt, got "
             "out of memory",
             "case 2 (line 2): FAIL, 788 steps, 789 cells: expected halt, got "
             "out of memory"}},
           // The reference runs out of memory: the case fails, whatever the
           // machine does.
           {{"--batch", "ref/cases.txt", "--reference", "ref", "c"},
            {"case 2 (line 2): FAIL, 1 step, 1 cell: the reference gives out "
             "of memory, got # halt end"}},
           {{"--inputs", "ag:1", "a"},
            {"case 3 (#g): FAIL, 788 steps, 789 cells: expected halt, got out "
             "of memory"}},
       }) {
    std::vector<std::string> args = row.args;
    for (const char* arg : {"--max-memory", "2K", "-j", "1"}) {
      args.push_back(arg);
    }
    RunResult result = runWithoutKeys(sandbox, args);
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(1, result.exitStatus) << result;
    std::vector<std::string> lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) {
      if (line.find("out of memory") != std::string::npos) {
        lines.push_back(line);
      }
    }
    EXPECT_EQ(row.lines, lines) << result;
  }
}

// Every case of a task that does not load counts as failed, and the
// document says why and where.
TEST(Batch, JsonOfATaskThatDoesNotLoad) {
  Sandbox sandbox;
  sandbox.write({{"work/option.txt", "task.txt"},
                 {"task.txt", "a/rules.txt 1 tapes.txt 2 out.txt 0"},
                 {"cases.txt", kAllPass}});
  JsonValue doc = runJson(sandbox, {"--batch", "cases.txt", "--json"}, 1);
  EXPECT_EQ(kDirectoryMembers, doc.names());
  EXPECT_EQ(kCannotOpen, doc["failure"].text);
  EXPECT_EQ(
      "The rules file 'a/rules.txt', item 1 of the task file, cannot be "
      "opened: a name may not hold any of / * ? \" < > | (directories are "
      "separated with \\).",
      doc["explanation"].text);
  EXPECT_TRUE(doc["cases"].items.empty());
  EXPECT_EQ("0", doc["passed"].text);
  EXPECT_EQ("8", doc["failed"].text);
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
