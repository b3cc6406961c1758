// Against a reference and on every input: a machine that differs from its
// reference only on inputs of length 5 (the first such input shown first),
// references that do not fit or do not load, the order and number of the
// inputs on one and two tapes, too many inputs, the growth of a linear, a
// quadratic and an exponential machine, steps and cells by hand, and the
// JSON document read back.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "batch_json.h"
#include "harness.h"
#include "json_value.h"

namespace e2e {
namespace {

std::vector<File> machine(const std::string& dir, const std::string& task,
                          const std::string& rules) {
  std::string prefix = dir.empty() ? "" : dir + "/";
  return {{prefix + "work/option.txt", "task.txt\n"},
          {prefix + "task.txt", task},
          {prefix + "rules.txt", rules}};
}

const char kDeciderTask[] = "rules.txt 1 tapes.txt 0 out.txt 0\n";

// The reference accepts every word of a and b.
const char kAcceptAll[] =
    "q0 # -> - R scan\n"
    "scan {ab} -> - R scan\n"
    "scan ^ -> - C accept\n";

// The student counts the letters and rejects the words of five.
const char kButFive[] =
    "q0 # -> - R c0\n"
    "c0 {ab} -> - R c1\n"
    "c1 {ab} -> - R c2\n"
    "c2 {ab} -> - R c3\n"
    "c3 {ab} -> - R c4\n"
    "c4 {ab} -> - R c5\n"
    "c5 {ab} -> - R c6\n"
    "c6 {ab} -> - R c6\n"
    "c5 ^ -> - C reject\n"
    "c0 ^ -> - C accept\nc1 ^ -> - C accept\nc2 ^ -> - C accept\n"
    "c3 ^ -> - C accept\nc4 ^ -> - C accept\nc6 ^ -> - C accept\n";

std::vector<File> referenceAndStudent() {
  std::vector<File> files = machine("ref", kDeciderTask, kAcceptAll);
  for (const File& file : machine("student", kDeciderTask, kButFive)) {
    files.push_back(file);
  }
  return files;
}

// The lines of a text, in order.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

// 127 inputs; the 32 of length 5 fail, the first being the 32nd input,
// #aaaaa (7 steps: the start, five letters, the end). The first 20 are
// shown, the rest counted.
TEST(EveryInput, DiffersFromTheReferenceOnLengthFive) {
  Sandbox sandbox;
  sandbox.write(referenceAndStudent());
  RunResult result = runWithoutKeys(
      sandbox, {"--inputs", "ab:6", "--reference", "ref", "student"});
  EXPECT_EQ(1, result.exitStatus) << result;
  std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(23u, lines.size()) << result.out;
  EXPECT_EQ("127 inputs: every word of 0 to 6 letters over ab", lines[0]);
  EXPECT_EQ(
      "case 32 (#aaaaa): FAIL, 7 steps, 0 cells: the reference gives halt "
      "accept, got halt reject",
      lines[1]);
  EXPECT_EQ(
      "case 33 (#aaaab): FAIL, 7 steps, 0 cells: the reference gives halt "
      "accept, got halt reject",
      lines[2]);
  EXPECT_EQ(0u, lines[20].find("case 51 (#baabb): FAIL")) << lines[20];
  EXPECT_EQ("12 more failed cases not shown (--all shows every case)",
            lines[21]);
  EXPECT_EQ("95 passed, 32 failed", lines[22]);
}

// With --all every case is shown, each with its input words.
TEST(EveryInput, AllShowsEveryCase) {
  Sandbox sandbox;
  sandbox.write(referenceAndStudent());
  RunResult result = runWithoutKeys(
      sandbox, {"--inputs", "ba:5", "--reference", "ref", "student", "--all"});
  EXPECT_EQ(1, result.exitStatus) << result;
  std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(65u, lines.size());
  EXPECT_EQ("case 1 (#): PASS, 2 steps, 0 cells", lines[1]);
  EXPECT_EQ("case 2 (#b): PASS, 3 steps, 0 cells", lines[2]);
  EXPECT_EQ("case 3 (#a): PASS, 3 steps, 0 cells", lines[3]);
  EXPECT_EQ(
      "case 32 (#bbbbb): FAIL, 7 steps, 0 cells: the reference gives halt "
      "accept, got halt reject",
      lines[32]);
  EXPECT_EQ("31 passed, 32 failed", lines[64]);
}

// A cases file of input words alone, beside cases checked as written.
TEST(EveryInput, CasesOfInputsAlone) {
  Sandbox sandbox;
  std::vector<File> files = referenceAndStudent();
  files.push_back({"cases.txt",
                   "#abab\n#aaaaa   \\ five letters\n#ab => halt accept\n"
                   "#aaaaa => halt reject\n#a #b\n"});
  sandbox.write(files);
  RunResult result = runWithoutKeys(
      sandbox, {"--batch", "cases.txt", "--reference", "ref", "student"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(
      "case 1 (line 1): PASS, 6 steps, 0 cells\n"
      "case 2 (line 2): FAIL, 7 steps, 0 cells: the reference gives halt "
      "accept, got halt reject\n"
      "case 3 (line 3): PASS, 4 steps, 0 cells\n"
      "case 4 (line 4): PASS, 7 steps, 0 cells\n"
      "case 5 (line 5): FAIL, does not fit the task: 2 input tape words, but "
      "the task has 1 input tape\n"
      "3 passed, 2 failed\n",
      result.out);
}

// The step limit and failures are compared too.
TEST(EveryInput, ReferenceThatFailsOrLoops) {
  Sandbox sandbox;
  std::vector<File> files =
      machine("ref", kDeciderTask,
              "q0 # -> - R q1\nq1 a -> - C accept\nq1 l -> - C q1\n");
  for (const File& file :
       machine("student", kDeciderTask,
               "q0 # -> - R q1\nq1 a -> - C accept\nq1 ^ -> - C q1\n")) {
    files.push_back(file);
  }
  sandbox.write(files);
  RunResult result =
      runWithoutKeys(sandbox, {"--inputs", "al:1", "--reference", "ref",
                               "student", "--max-steps=5", "--all"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(
      "3 inputs: every word of 0 to 1 letters over al\n"
      "case 1 (#): FAIL, 5 steps, 0 cells: the reference gives fail owibka "
      "sostoyaniya, got the step limit\n"
      "case 2 (#a): PASS, 2 steps, 0 cells\n"
      "case 3 (#l): FAIL, 1 step, 0 cells: the reference gives the step "
      "limit, got fail owibka sostoyaniya\n"
      "1 passed, 2 failed (1 hit the step limit)\n",
      result.out);
}

TEST(EveryInput, ReferenceOfOtherTapeCounts) {
  Sandbox sandbox;
  std::vector<File> files = referenceAndStudent();
  for (const File& file : machine("wide", "rules.txt 1 tapes.txt 1 out.txt 0",
                                  "q0 #,# -> # RR end\n")) {
    files.push_back(file);
  }
  sandbox.write(files);
  RunResult result = runWithoutKeys(
      sandbox, {"--inputs", "ab:2", "--reference", "wide", "student"});
  EXPECT_EQ(2, result.exitStatus) << result;
  EXPECT_EQ("", result.out);
  EXPECT_EQ(
      "multitape: the reference 'wide' has 1 input tape and 1 work tape, the "
      "task 1 input tape and 0 work tapes\n"
      "Try 'multitape --help' for more information.\n",
      std::regex_replace(result.err, std::regex("\r\n"), "\n"));
  // Of several task directories, the one that differs has a row of its own.
  result = runWithoutKeys(
      sandbox, {"--inputs", "ab:2", "--reference", "wide", "student", "wide"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_NE(std::string::npos,
            result.out.find("student         0       7           0  does not "
                            "fit the reference: the reference has 1 input "
                            "tape and 1 work tape, this task 1 input tape and "
                            "0 work tapes\n"))
      << result.out;
}

TEST(EveryInput, ReferenceThatDoesNotLoad) {
  Sandbox sandbox;
  sandbox.write(referenceAndStudent());
  sandbox.makeDir("empty");
  RunResult result = runWithoutKeys(
      sandbox, {"--inputs", "ab:2", "--reference", "empty", "student"});
  EXPECT_EQ(2, result.exitStatus) << result;
  EXPECT_EQ("", result.out);
  EXPECT_EQ(
      "multitape: the reference 'empty' does not load: ne mogu otkrut fail : "
      ".\\work\\option.txt\n"
      "multitape: The option file .\\work\\option.txt cannot be opened in the "
      "task directory 'empty'.\n"
      "Try 'multitape --help' for more information.\n",
      std::regex_replace(result.err, std::regex("\r\n"), "\n"));
}

// A machine with no rules halts at once: every input passes, in order.
std::vector<std::string> inputsInOrder(int inputTapes, const char* value,
                                       std::string* first) {
  Sandbox sandbox;
  sandbox.write(machine(
      "",
      "rules.txt " + std::to_string(inputTapes) + " tapes.txt 0 out.txt 0\n",
      "\\ no rules\n"));
  RunResult result = runWithoutKeys(sandbox, {"--inputs", value, "--all"});
  EXPECT_EQ(0, result.exitStatus) << result;
  std::vector<std::string> lines = linesOf(result.out);
  *first = lines.at(0);
  std::vector<std::string> inputs;
  std::regex caseLine("case ([0-9]+) \\((.*)\\): PASS, 0 steps, 0 cells");
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::smatch match;
    EXPECT_TRUE(std::regex_match(lines[i], match, caseLine)) << lines[i];
    EXPECT_EQ(std::to_string(i), match[1].str());
    inputs.push_back(match[2].str());
  }
  return inputs;
}

TEST(EveryInput, OrderAndCountOnOneAndTwoTapes) {
  std::string first;
  EXPECT_EQ(
      (std::vector<std::string>{"#", "#x", "#a", "#xx", "#xa", "#ax", "#aa"}),
      inputsInOrder(1, "xa:2", &first));
  EXPECT_EQ("7 inputs: every word of 0 to 2 letters over xa", first);
  EXPECT_EQ((std::vector<std::string>{"# #", "# #a", "# #b", "#a #", "#b #",
                                      "#a #a", "#a #b", "#b #a", "#b #b"}),
            inputsInOrder(2, "ab:1", &first));
  EXPECT_EQ(
      "9 inputs: every word of 0 to 1 letters over ab on each of 2 input "
      "tapes",
      first);
  std::vector<std::string> two = inputsInOrder(2, "abc:2", &first);
  EXPECT_EQ(169u, two.size());
  EXPECT_EQ("#cc #cc", two.back());
}

TEST(EveryInput, MoreThanTenMillionInputs) {
  Sandbox sandbox;
  sandbox.write(machine("one", kDeciderTask, kAcceptAll));
  for (const File& file :
       machine("two", "rules.txt 2 tapes.txt 0 out.txt 0\n", "\\ none\n")) {
    sandbox.write(file);
  }
  struct Row {
    const char* value;
    const char* dir;
    const char* mistake;
  };
  for (const Row& row : std::vector<Row>{
           {"ab:23", "one",
            "--inputs ab:23 gives 16777215 inputs on 1 input tape"},
           {"abc:7", "two",
            "--inputs abc:7 gives 10758400 inputs on 2 input tapes"},
           {"ab:64", "one",
            "--inputs ab:64 gives more than 18446744073709551614 inputs on 1 "
            "input tape"}}) {
    RunResult result =
        runWithoutKeys(sandbox, {"--inputs", row.value, row.dir});
    EXPECT_EQ(2, result.exitStatus) << result;
    EXPECT_EQ("", result.out);
    EXPECT_EQ(std::string("multitape: ") + row.mistake +
                  "; at most 10000000 can run\n"
                  "Try 'multitape --help' for more information.\n",
              std::regex_replace(result.err, std::regex("\r\n"), "\n"));
  }
  // Ten million is not too many: counted (a task that gives its seven
  // input tapes but whose rules do not load runs none of them, and says
  // no number of inputs).
  sandbox.write(machine("seven", "rules.txt 7 tapes.txt 0 out.txt 0\n", ""));
  sandbox.write(File{"seven/rules.txt", "q0 # -> - R q1\n"});
  RunResult result =
      runWithoutKeys(sandbox, {"--inputs", "123456789:1", "seven"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(0u, result.out.find("\a\n\nnt vtrno koli4estvo ','\n"))
      << result.out;
  EXPECT_NE(std::string::npos, result.out.find("\n0 passed, 10000000 failed\n"))
      << result.out;
}

// Linear: a copy of the input. Quadratic: for each letter the work head
// walks back to the left end and out again. Exponential: a binary counter
// of one digit per letter counts from 0 until it overflows.
const char kLinear[] =
    "q0 #,# -> # RR q1\n"
    "q1 a,^ -> \\0 RR q1\n"
    "q1 ^,^ -> ^ CC end\n";
const char kQuadratic[] =
    "start #,# -> # RR put\n"
    "put a,^ -> x CL back\n"
    "put ^,^ -> ^ CC done\n"
    "back ,x -> x CL back\n"
    "back ,# -> # CR out\n"
    "out ,x -> x CR out\n"
    "out ,^ -> ^ RC put\n";
const char kExponential[] =
    "start #,# -> # RR zero\n"
    "zero a,^ -> 0 RR zero\n"
    "zero ^,^ -> ^ CL inc\n"
    "inc ,1 -> 0 CL inc\n"
    "inc ,0 -> 1 CR ret\n"
    "inc ,# -> # CC done\n"
    "ret ,{01} -> \\1 CR ret\n"
    "ret ,^ -> ^ CL inc\n";

std::string growthOf(const char* rules, const char* inputs) {
  Sandbox sandbox;
  sandbox.write(machine("", "rules.txt 1 tapes.txt 1 out.txt 0\n", rules));
  RunResult result = runWithoutKeys(sandbox, {"--inputs", inputs, "--growth"});
  EXPECT_EQ(0, result.exitStatus) << result;
  return result.out;
}

TEST(EveryInput, GrowthOfThreeMachines) {
  // Steps by hand: the start, one step per letter, the end (n + 2); the
  // work head reaches the blank after the copy (n + 2 cells).
  EXPECT_EQ(
      "5 inputs: every word of 0 to 4 letters over a\n"
      "how steps and cells grow with n, the letters of the input:\n"
      "n  inputs  most steps  most cells  input with the most steps\n"
      "0       1           2           2  #\n"
      "1       1           3           3  #a\n"
      "2       1           4           4  #aa\n"
      "3       1           5           5  #aaa\n"
      "4       1           6           6  #aaaa\n"
      "estimated from the largest lengths:\n"
      "steps grow about as n^1.0 (from n = 2 to 4)\n"
      "cells grow about as n^1.0 (from n = 2 to 4)\n"
      "5 passed, 0 failed\n",
      growthOf(kLinear, "a:4"));
  std::string quadratic = growthOf(kQuadratic, "a:16");
  EXPECT_NE(std::string::npos,
            quadratic.find("steps grow about as n^2.0 (from n = 8 to 16)\n"
                           "cells grow about as n^1.0 (from n = 8 to 16)\n"))
      << quadratic;
  // (n + 1)(n + 2) steps: 306 for n = 16.
  EXPECT_NE(std::string::npos, quadratic.find("\n16       1         306"))
      << quadratic;
  std::string exponential = growthOf(kExponential, "a:12");
  EXPECT_NE(std::string::npos,
            exponential.find(
                "steps grow exponentially, about 2.0 times per letter (from n "
                "= 6 to 12)\n"
                "cells grow about as n^1.0 (from n = 6 to 12)\n"))
      << exponential;
  // 2^(n + 2) - 1 steps: 16383 for n = 12.
  EXPECT_NE(std::string::npos, exponential.find("\n12       1       16383"))
      << exponential;
}

// Growth from a cases file, over any number of input words per length;
// too few lengths for an estimate.
TEST(EveryInput, GrowthFromACasesFile) {
  Sandbox sandbox;
  std::vector<File> files =
      machine("", "rules.txt 1 tapes.txt 1 out.txt 0\n", kLinear);
  files.push_back({"cases.txt", "#aa => halt\n#a => #a\n#aa => #aa\n"});
  sandbox.write(files);
  RunResult result =
      runWithoutKeys(sandbox, {"--batch", "cases.txt", "--growth"});
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_EQ(
      "case 1 (line 1): PASS, 4 steps, 4 cells\n"
      "case 2 (line 2): PASS, 3 steps, 3 cells\n"
      "case 3 (line 3): PASS, 4 steps, 4 cells\n"
      "how steps and cells grow with n, the letters of the input:\n"
      "n  inputs  most steps  most cells  input with the most steps\n"
      "1       1           3           3  #a\n"
      "2       2           4           4  #aa\n"
      "estimated from the largest lengths:\n"
      "steps: too few input lengths for an estimate (three from n = 1 up)\n"
      "cells: too few input lengths for an estimate (three from n = 1 up)\n"
      "3 passed, 0 failed\n",
      result.out);
}

TEST(EveryInput, JsonReadBack) {
  Sandbox sandbox;
  sandbox.write(referenceAndStudent());
  JsonValue doc = runJson(sandbox,
                          {"--inputs", "ab:6", "--reference", "ref", "student",
                           "--json", "--growth"},
                          1);
  EXPECT_EQ("127", doc["input_count"].text);
  EXPECT_EQ("95", doc["passed"].text);
  EXPECT_EQ("32", doc["failed"].text);
  // Every failed case, none that passed.
  std::vector<std::string> cases = casesText(doc);
  ASSERT_EQ(32u, cases.size());
  EXPECT_EQ(
      "32 line null failed [#aaaaa] reference(halt accept 7 0 [] message "
      "null) halt reject 7 0 [] message null error null",
      cases[0]);
  EXPECT_EQ(0u, cases[31].find("63 line null failed [#bbbbb]")) << cases[31];
  const JsonValue& growth = doc["growth"];
  EXPECT_EQ((std::vector<std::string>{"rows", "steps", "cells"}),
            growth.names());
  ASSERT_EQ(7u, growth["rows"].items.size());
  const JsonValue& five = growth["rows"].items[5];
  EXPECT_EQ((std::vector<std::string>{"length", "inputs", "most_steps",
                                      "most_cells", "most_steps_input"}),
            five.names());
  EXPECT_EQ("5 32 7 0 [#aaaaa]",
            five["length"].text + " " + five["inputs"].text + " " +
                five["most_steps"].text + " " + five["most_cells"].text + " " +
                strings(five["most_steps_input"]));
  EXPECT_EQ("power", growth["steps"]["kind"].text);
  EXPECT_EQ("1.00", growth["steps"]["exponent"].text);
  EXPECT_EQ("3 6",
            growth["steps"]["from"].text + " " + growth["steps"]["to"].text);
  EXPECT_EQ("constant", growth["cells"]["kind"].text);
  // With --all, every case.
  doc = runJson(
      sandbox,
      {"--inputs", "ab:6", "--reference", "ref", "student", "--json", "--all"},
      1);
  EXPECT_EQ(127u, doc["cases"].items.size());
}

}  // namespace
}  // namespace e2e
