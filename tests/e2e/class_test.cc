// A class graded in one batch run: several task directories, each one's
// lines under its name and a table at the end (every kind of row), the
// state a halt enters, notes after a case, the cases file's own mistakes
// (nothing runs), the table as CSV read back strictly, the JSON document of
// several directories read back, and the same output for any -j.
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_json.h"
#include "harness.h"
#include "json_value.h"
#include "task.h"

namespace e2e {
namespace {

// Each student copies the input word onto the work tape and halts in end.
const char kRight[] =
    "q0 #,# -> # RR q1\n"
    "q1 a,^ -> \\0 RR q1\n"
    "q1 b,^ -> \\0 RR q1\n"
    "q1 ^,^ -> ^ CC end\n";

std::vector<File> student(const std::string& name, const std::string& task,
                          const std::string& rules) {
  return {{name + "/work/option.txt", "task.txt\n"},
          {name + "/task.txt", task},
          {name + "/rules.txt", rules}};
}

// alice is right; bob writes a for b; carol loops on a b; dave's task file
// gives two work tapes for rules of one; eve's task reads alice's rules.
// carol stays on her first b, writing a blank, for ever.
std::vector<File> classFiles(const std::string& cases) {
  std::vector<File> files = {{"cases.txt", cases}};
  std::string copyTask = "rules.txt 1 tapes.txt 1 out.txt 0\n";
  std::string bob =
      std::regex_replace(kRight, std::regex("b,\\^ -> \\\\0"), "b,^ -> a");
  std::string carol = std::regex_replace(
      kRight, std::regex("b,\\^ -> \\\\0 RR"), "b,^ -> ^ CC");
  for (const auto& one :
       {student("alice", copyTask, kRight), student("bob", copyTask, bob),
        student("carol", copyTask, carol),
        student("dave", "rules.txt 1 tapes.txt 2 out.txt 0\n", kRight),
        student("eve",
                "..\\alice\\rules.txt 1 tapes.txt 1 "
                "out.txt 0\n",
                "\\ nothing of eve's own\n")}) {
    files.insert(files.end(), one.begin(), one.end());
  }
  return files;
}

const char kCases[] =
    "\\ copy the word\n"
    "#ab => #ab\n"
    "#ba => #ba halt end   \\ and halt in end\n"
    "#   => #\n"
    "#bb => * halt end\n";

const std::vector<std::string> kClass = {"alice", "bob", "carol", "dave",
                                         "eve"};

// What --explain adds about dave's task file.
const std::string kLikelyCause =
    " The rules are written for 2 tapes in all (1 input + 1 work): the task "
    "file's count, 2 work tapes (item 4), is the likely cause.";

// eve's task file reads alice's rules: the run still happens.
const std::string kEveWarning =
    "task.txt:1: warning: the rules file '..\\alice\\rules.txt' (item 1) is "
    "outside the task directory (its '..' leads out of it): keep every file "
    "of the task in the task directory.\n";

// The steps and cells by hand: q0, one step per letter, then the halt;
// the work head reaches the blank after the word. carol stays on her
// first b until the limit of 20 steps.
const std::string kClassReport =
    "== alice\n"
    "case 1 (line 2): PASS, 4 steps, 4 cells\n"
    "case 2 (line 3): PASS, 4 steps, 4 cells\n"
    "case 3 (line 4): PASS, 2 steps, 2 cells\n"
    "case 4 (line 5): PASS, 4 steps, 4 cells\n"
    "== bob\n"
    "case 1 (line 2): FAIL, 4 steps, 4 cells: expected #ab, got #aa halt end\n"
    "case 2 (line 3): FAIL, 4 steps, 4 cells: expected #ba halt end, got #aa "
    "halt end\n"
    "case 3 (line 4): PASS, 2 steps, 2 cells\n"
    "case 4 (line 5): PASS, 4 steps, 4 cells\n"
    "== carol\n"
    "case 1 (line 2): FAIL, 20 steps, 3 cells: expected #ab, got the step "
    "limit\n"
    "case 2 (line 3): FAIL, 20 steps, 2 cells: expected #ba halt end, got the "
    "step limit\n"
    "case 3 (line 4): PASS, 2 steps, 2 cells\n"
    "case 4 (line 5): FAIL, 20 steps, 2 cells: expected * halt end, got the "
    "step limit\n"
    "== dave\n"
    "\a\n\nnt vtrno koli4estvo ','\n"
    "The rules file 'rules.txt', line 1, rule 'q0 #,# -> # RR q1': the read "
    "sets '#,#' (word 2) must be one element per tape (3 tapes), separated by "
    "commas; several symbols go in braces, as {ab}." +
    kLikelyCause +
    "\n"
    "== eve\n" +
    kEveWarning +
    "case 1 (line 2): PASS, 4 steps, 4 cells\n"
    "case 2 (line 3): PASS, 4 steps, 4 cells\n"
    "case 3 (line 4): PASS, 2 steps, 2 cells\n"
    "case 4 (line 5): PASS, 4 steps, 4 cells\n"
    "\n"
    "directory  passed  failed  step limit\n"
    "alice           4       0           0\n"
    "bob             2       2           0\n"
    "carol           1       3           3\n"
    "dave            0       4           0  does not load: nt vtrno "
    "koli4estvo ','\n"
    "  The rules file 'rules.txt', line 1, rule 'q0 #,# -> # RR q1': the read "
    "sets '#,#' (word 2) must be one element per tape (3 tapes), separated by "
    "commas; several symbols go in braces, as {ab}." +
    kLikelyCause +
    "\n"
    "eve             4       0           0  1 warning\n"
    "11 passed, 9 failed (3 hit the step limit)\n";

// Standard error as lines ending in a line feed (the Windows build writes
// CR LF there).
std::string errorLines(const RunResult& result) {
  return std::regex_replace(result.err, std::regex("\r\n"), "\n");
}

std::vector<std::string> withClass(std::vector<std::string> args) {
  args.insert(args.end(), kClass.begin(), kClass.end());
  return args;
}

// The same report whatever the number of threads.
TEST(Class, EveryKindOfRow) {
  Sandbox sandbox;
  sandbox.write(classFiles(kCases));
  for (const char* jobs : {"1", "4"}) {
    RunResult result = runWithoutKeys(
        sandbox,
        withClass({"--batch", "cases.txt", "--max-steps", "20", "-j", jobs}));
    EXPECT_EQ(1, result.exitStatus) << result;
    EXPECT_EQ(kClassReport, result.out) << "-j " << jobs;
    EXPECT_EQ("", result.err);
  }
}

// Exit status 0 only when every case of every directory passed.
TEST(Class, ExitStatusOfAClassThatPasses) {
  Sandbox sandbox;
  sandbox.write(classFiles(kCases));
  RunResult result = runWithoutKeys(
      sandbox, {"--batch", "cases.txt", "alice", "eve", "alice"});
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_NE(std::string::npos,
            result.out.find("alice           4       0           0\n"
                            "eve             4       0           0  1 warning\n"
                            "alice           4       0           0\n"
                            "12 passed, 0 failed\n"))
      << result.out;
}

// halt NAME against each way a run ends; a note after a case.
TEST(Class, HaltNameAgainstEachOutcome) {
  Sandbox sandbox;
  sandbox.write({{"work/option.txt", "task.txt"},
                 {"task.txt", "rules.txt 1 tapes.txt 0 out.txt 0"},
                 {"rules.txt",
                  "q0 # -> - R q1\nq1 a -> - C accept\nq1 r -> - C reject\n"
                  "q1 l -> - C q1\n"},
                 {"cases.txt",
                  "#a => halt accept   \\ accepted\n"
                  "#r => halt accept   \\ rejected\n"
                  "#f => halt accept\n"
                  "#l => halt accept\n"
                  "#r => halt reject \\ a note: halt reject\n"
                  "#r => halt\n"
                  "#f => fail owibka \\ not part of the message\n"
                  "#a => fail\n"}});
  RunResult result =
      runWithoutKeys(sandbox, {"--batch", "cases.txt", "--max-steps", "9"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(
      "case 1 (line 1): PASS, 2 steps, 0 cells\n"
      "case 2 (line 2): FAIL, 2 steps, 0 cells: expected halt accept, got "
      "halt reject\n"
      "case 3 (line 3): FAIL, 1 step, 0 cells: expected halt accept, got fail "
      "owibka sostoyaniya\n"
      "case 4 (line 4): FAIL, 9 steps, 0 cells: expected halt accept, got the "
      "step limit\n"
      "case 5 (line 5): PASS, 2 steps, 0 cells\n"
      "case 6 (line 6): PASS, 2 steps, 0 cells\n"
      "case 7 (line 7): PASS, 1 step, 0 cells\n"
      "case 8 (line 8): FAIL, 2 steps, 0 cells: expected fail, got halt "
      "accept\n"
      "4 passed, 4 failed (1 hit the step limit)\n",
      result.out);
}

// The teacher's mistakes: every line of the cases file that is not a case,
// with the file and the line, before anything runs (the looping case does
// not); exit status 2.
TEST(Class, CasesFileLinesThatAreNotCases) {
  Sandbox sandbox;
  std::string cases =
      "#ab => #ab\n"
      "#ab #ab\n"
      "ab => halt\n"
      "#ab => #ab xx\n"
      "#ab => halt now and then\n"
      "#ab => Halt\n"
      "#ab=> halt\n"
      "#ba => halt end\n";
  sandbox.write(classFiles(cases));
  RunResult result =
      runWithoutKeys(sandbox, withClass({"--batch", "cases.txt"}));
  EXPECT_EQ(2, result.exitStatus) << result;
  EXPECT_EQ("", result.out);
  EXPECT_EQ(
      "multitape: cases.txt:2: no '=>' after the input tapes\n"
      "multitape: cases.txt:3: input tape word 1 does not begin with '#'\n"
      "multitape: cases.txt:4: expected work tape 2 does not begin with '#' "
      "and is not '*'\n"
      "multitape: cases.txt:5: more than one word after 'halt' (a state name)\n"
      "multitape: cases.txt:6: expected work tape 1 does not begin with '#' "
      "and is not '*'\n"
      "multitape: cases.txt:7: no '=>' after the input tapes\n"
      "Try 'multitape --help' for more information.\n",
      errorLines(result));
}

// At most 20 such lines, then how many more.
TEST(Class, ManyLinesThatAreNotCases) {
  Sandbox sandbox;
  std::string cases;
  for (int i = 0; i < 25; ++i) cases += "#a\n";
  sandbox.write(classFiles(cases));
  RunResult result = runWithoutKeys(sandbox, {"--batch", "cases.txt", "alice"});
  EXPECT_EQ(2, result.exitStatus) << result;
  EXPECT_NE(std::string::npos,
            errorLines(result).find(
                "multitape: cases.txt:20: no '=>' after the input tapes\n"
                "multitape: 5 more lines of 'cases.txt' that are not cases\n"
                "Try"))
      << result.err;
}

TEST(Class, DirectoryThatCannotBeEntered) {
  Sandbox sandbox;
  sandbox.write(classFiles(kCases));
  RunResult result = runWithoutKeys(
      sandbox, {"--batch", "cases.txt", "alice", "nobody", "bob"});
  EXPECT_EQ(2, result.exitStatus) << result;
  EXPECT_EQ("", result.out);
  EXPECT_NE(std::string::npos,
            errorLines(result).find(
                "multitape: cannot enter the task directory 'nobody'\n"))
      << result.err;
}

// The directories' rows of the CSV as the test reads them back.
struct CsvRecord {
  std::vector<std::string> fields;
};

// A strict RFC 4180 reader: records end in CR LF; a field is quoted (its
// quotes doubled) or holds no comma, quote, CR or LF; every record has as
// many fields as the header. Throws std::runtime_error on anything else.
std::vector<CsvRecord> parseCsv(const std::string& text) {
  std::vector<CsvRecord> records;
  size_t i = 0;
  while (i < text.size()) {
    CsvRecord record;
    for (;;) {
      std::string field;
      if (text[i] == '"') {
        for (++i;; ++i) {
          if (i >= text.size()) throw std::runtime_error("open quote");
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              ++i;
            } else {
              ++i;
              break;
            }
          } else {
            field += text[i];
          }
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r') {
          if (text[i] == '"' || text[i] == '\n') {
            throw std::runtime_error("bare quote or line feed at " +
                                     std::to_string(i));
          }
          field += text[i++];
        }
      }
      record.fields.push_back(field);
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (text.compare(i, 2, "\r\n") != 0) {
        throw std::runtime_error("no CR LF at " + std::to_string(i));
      }
      i += 2;
      break;
    }
    if (!records.empty() && record.fields.size() != records[0].fields.size()) {
      throw std::runtime_error("a record of another length");
    }
    records.push_back(record);
  }
  return records;
}

std::vector<std::string> row(const std::vector<std::string>& fields) {
  return fields;
}

// Names with a comma, a quote and line ends come back as they are; so do
// the failure and its explanation.
TEST(ClassPosix, CsvReadBackStrictly) {
  const std::vector<std::string> names = {"a,b", "say \"hi\"", "two\nlines",
                                          "cr\r\nlf", "dave"};
  Sandbox sandbox;
  std::vector<File> files = classFiles(kCases);
  for (size_t i = 0; i < 4; ++i) {
    for (const File& file :
         student(names[i], "rules.txt 1 tapes.txt 1 out.txt 0", kRight)) {
      files.push_back(file);
    }
  }
  sandbox.write(files);
  std::vector<std::string> args = {"--batch", "cases.txt", "--csv"};
  args.insert(args.end(), names.begin(), names.end());
  RunResult result = runWithoutKeys(sandbox, args);
  EXPECT_EQ(1, result.exitStatus) << result;
  std::vector<CsvRecord> records = parseCsv(result.out);
  ASSERT_EQ(6u, records.size());
  EXPECT_EQ(row({"directory", "passed", "failed", "step_limit", "failure",
                 "explanation", "warnings"}),
            records[0].fields);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(row({names[i], "4", "0", "0", "", "", ""}),
              records[i + 1].fields);
  }
  EXPECT_EQ(row({"dave", "0", "4", "0", "nt vtrno koli4estvo ','",
                 "The rules file 'rules.txt', line 1, rule 'q0 #,# -> # RR "
                 "q1': the read sets '#,#' (word 2) must be one element per "
                 "tape (3 tapes), separated by commas; several symbols go in "
                 "braces, as {ab}." +
                     kLikelyCause,
                 ""}),
            records[5].fields);
}

TEST(Class, CsvOfTheClass) {
  Sandbox sandbox;
  sandbox.write(classFiles(kCases));
  RunResult result = runWithoutKeys(
      sandbox, withClass({"--batch", "cases.txt", "--csv", "--max-steps=20"}));
  EXPECT_EQ(1, result.exitStatus) << result;
  std::vector<CsvRecord> records = parseCsv(result.out);
  ASSERT_EQ(6u, records.size());
  EXPECT_EQ(row({"carol", "1", "3", "3", "", "", ""}), records[3].fields);
  EXPECT_EQ("nt vtrno koli4estvo ','", records[4].fields.at(4));
  std::string eve = kEveWarning;
  eve.pop_back();
  EXPECT_EQ(row({"eve", "4", "0", "0", "", "", eve}), records[5].fields);
}

// One object per directory, in the given order, and the totals.
TEST(Class, JsonOfSeveralDirectories) {
  Sandbox sandbox;
  sandbox.write(classFiles(kCases));
  std::string document;
  for (const char* jobs : {"1", "4"}) {
    RunResult result =
        runWithoutKeys(sandbox, withClass({"--batch", "cases.txt", "--json",
                                           "--max-steps", "20", "-j", jobs}));
    EXPECT_EQ(1, result.exitStatus) << result;
    if (document.empty()) document = result.out;
    EXPECT_EQ(document, result.out) << "-j " << jobs;
  }
  JsonValue doc = runJson(
      sandbox,
      withClass({"--batch", "cases.txt", "--json", "--max-steps", "20"}), 1);
  EXPECT_EQ((std::vector<std::string>{"directories", "passed", "failed",
                                      "step_limit"}),
            doc.names());
  EXPECT_EQ("11", doc["passed"].text);
  EXPECT_EQ("9", doc["failed"].text);
  EXPECT_EQ("3", doc["step_limit"].text);
  const std::vector<JsonValue>& dirs = doc["directories"].items;
  ASSERT_EQ(5u, dirs.size());
  std::vector<std::string> rows;
  for (const JsonValue& d : dirs) {
    EXPECT_EQ(
        (std::vector<std::string>{"directory", "failure", "explanation",
                                  "warnings", "input_count", "cases", "growth",
                                  "passed", "failed", "step_limit"}),
        d.names());
    rows.push_back(d["directory"].text + " " + d["passed"].text + " " +
                   d["failed"].text + " " + d["step_limit"].text + " " +
                   std::to_string(d["cases"].items.size()) + " " +
                   (d["failure"].isNull() ? "loads" : d["failure"].text));
  }
  EXPECT_EQ(
      (std::vector<std::string>{
          "alice 4 0 0 4 loads", "bob 2 2 0 4 loads", "carol 1 3 3 4 loads",
          "dave 0 4 0 0 nt vtrno koli4estvo ','", "eve 4 0 0 4 loads"}),
      rows);
  EXPECT_EQ(0u, dirs[3]["explanation"].text.find("The rules file"));
  std::string eve = kEveWarning;
  eve.pop_back();
  ASSERT_EQ(1u, dirs[4]["warnings"].items.size());
  EXPECT_EQ(eve, dirs[4]["warnings"].items[0].text);
  EXPECT_EQ(0u, dirs[0]["warnings"].items.size());
  EXPECT_EQ((std::vector<std::string>{
                "1 line 2 failed [#ab] [#ab] step_limit q1 20 3 [#a] message "
                "sliwkom mnogo wagov error null",
                "2 line 3 failed [#ba] [#ba] halt end step_limit q1 20 2 [#] "
                "message sliwkom mnogo wagov error null",
                "3 line 4 passed [#] [#] halt end 2 2 [#] message null error "
                "null",
                "4 line 5 failed [#bb] [null] halt end step_limit q1 20 2 [#] "
                "message sliwkom mnogo wagov error null"}),
            casesText(dirs[2]));
}

}  // namespace
}  // namespace e2e
