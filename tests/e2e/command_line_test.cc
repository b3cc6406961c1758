// The command line through the real binary: --help and --version, usage
// mistakes (standard error, exit status 2, nothing else done: no key read,
// no output, no file written) and TASK_DIR (the task runs as if started
// there).
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "task.h"

namespace e2e {
namespace {

// getenv gives null for an unset variable; both that and an empty value come back as "", so
// callers only test empty().
std::string environment(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

// The two blanks waiting on standard input by default mean a run that wrongly reads keys would
// raise keysRead, which several tests expect to stay 0.
RunResult runWith(Sandbox& sandbox, const std::vector<std::string>& args,
                  const std::string& keys = "  ") {
  RunOptions options;
  options.keys = keys;
  options.args = args;
  return sandbox.run(options);
}

// The Windows build writes its help and usage lines in text mode: CR LF.
std::string lines(const std::string& text) {
  // Only when MULTITAPE_RUNNER is set and non-empty is each CR LF turned into LF; otherwise the
  // text is compared exactly as the binary wrote it, so a stray CR fails the test.
  if (environment("MULTITAPE_RUNNER").empty()) return text;
  return std::regex_replace(text, std::regex("\r\n"), "\n");
}

// The second and last line of standard error after every usage mistake.
const char kTryHelp[] = "Try 'multitape --help' for more information.\n";

// One usage mistake: name becomes the test's name, args are passed to the binary, and line is the
// message expected on standard error.
struct Mistake {
  std::string name;
  std::vector<std::string> args;
  std::string line;  // the mistake, after "multitape: "
};

// Lets gtest show a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Mistake& m, std::ostream* os) {
  *os << m.name;
}

class UsageMistakeTest : public testing::TestWithParam<Mistake> {};

// The copy task is there and keys are waiting: a run would print, read
// them and write out.txt.
TEST_P(UsageMistakeTest, OneLineOnStandardErrorAndNothingElse) {
  // The copy task and an empty "task" directory are set up so that a run that went ahead despite
  // the mistake would leave visible traces.
  Sandbox sandbox;
  sandbox.write(copyTaskFiles());
  sandbox.makeDir("task");
  // The sandbox's names before the run, compared at the end: any file the failed run created or
  // removed makes the lists differ.
  std::vector<std::string> before = sandbox.list();
  RunResult result = runWith(sandbox, GetParam().args);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(2, result.exitStatus) << result;
  // Standard error must be exactly two lines, the "multitape: " message and kTryHelp, with nothing
  // before, between or after.
  EXPECT_EQ("multitape: " + GetParam().line + "\n" + kTryHelp,
            lines(result.err));
  EXPECT_EQ("", result.out);
  EXPECT_EQ(0, result.keysRead);
  EXPECT_EQ(before, sandbox.list());
  EXPECT_TRUE(sandbox.list("task").empty());
}

// Each instance is named from Mistake::name, so the names must stay unique and usable as gtest
// test names.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageMistakeTest,
    testing::Values(
        Mistake{"UnknownOption", {"--bogus"}, "unrecognized option '--bogus'"},
        Mistake{"UnknownShortOption", {"-x"}, "invalid option -- 'x'"},
        Mistake{"MissingValue",
                {"task", "--max-steps"},
                "option '--max-steps' requires an argument"},
        Mistake{"BadValue",
                {"--delay=-5", "task"},
                "invalid value '-5' for --delay: expected milliseconds, a "
                "whole number from 0 to 2147483647"},
        Mistake{"ValueForAFlag",
                {"--stats=1"},
                "option '--stats' doesn't allow an argument"},
        Mistake{"TwoTaskDirectories",
                {"task", "task"},
                "extra operand 'task': only one task directory can be given"},
        Mistake{
            "JsonWithoutBatch", {"--json"}, "--json works only with --batch"},
        Mistake{"CheckWithBatch",
                {"--check", "--batch", "cases.txt"},
                "--check and --batch cannot be used together (--check does "
                "not run the machine)"},
        Mistake{"NoSuchTaskDirectory",
                {"nosuch"},
                "cannot enter the task directory 'nosuch'"},
        Mistake{"TaskDirectoryIsAFile",
                {"task.txt"},
                "cannot enter the task directory 'task.txt'"},
        Mistake{
            "EmptyTaskDirectory", {""}, "cannot enter the task directory ''"}),
    [](const testing::TestParamInfo<Mistake>& info) {
      // The parameter's own name, for example
      // CommandLine/UsageMistakeTest.UnknownOption/UnknownOption.
      return info.param.name;
    });

// One way to ask for help or the version; help selects which output check applies.
struct Info {
  std::string name;
  std::vector<std::string> args;
  bool help;  // else the version
};

void PrintTo(const Info& i, std::ostream* os) {
  *os << i.name;
}

class HelpAndVersionTest : public testing::TestWithParam<Info> {};

// With the copy task present, printing help or the version must still exit 0, read no key, leave
// standard error empty and write no out.txt.
TEST_P(HelpAndVersionTest, PrintedAndNothingElseDone) {
  Sandbox sandbox;
  sandbox.write(copyTaskFiles());
  RunResult result = runWith(sandbox, GetParam().args);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, result.keysRead);
  EXPECT_FALSE(sandbox.exists("out.txt"));
  std::string out = lines(result.out);
  if (!GetParam().help) {
    // regex_match needs the whole text to match: exactly one line such as "multitape 1.2.3\n",
    // with three dot-separated numbers.
    EXPECT_TRUE(std::regex_match(
        out, std::regex("multitape [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << out;
    return;
  }
  // Position 0 means the usage line is the very first line of the help.
  EXPECT_EQ(0u, out.find("Usage: multitape [OPTION]... [TASK_DIR]\n")) << out;
  for (const char* option :
       {"--help", "--version", "--max-steps", "--delay", "--stats", "--explain",
        "--check", "--batch", "--json", "--jobs"}) {
    // Each option must appear somewhere in the help; this is a substring search, not a check of
    // where or how it is described.
    EXPECT_NE(std::string::npos, out.find(option)) << option;
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, HelpAndVersionTest,
    testing::Values(Info{"ShortHelp", {"-h"}, true},
                    Info{"LongHelp", {"--help"}, true},
                    // Nothing after -h is looked at.
                    Info{"HelpBeforeAMistake", {"--help", "--bogus"}, true},
                    // The task directory is not entered.
                    Info{"HelpWithATaskDirectory", {"nosuch", "-h"}, true},
                    Info{"ShortVersion", {"-V"}, false},
                    Info{"LongVersion", {"--version"}, false},
                    Info{"VersionBeforeAMistake", {"-V", "--json"}, false}),
    [](const testing::TestParamInfo<Info>& info) { return info.param.name; });

// The help's last line must begin with the version line, without its line feed, followed by ". ".
TEST(CommandLine, HelpEndsWithTheVersion) {
  Sandbox sandbox;
  std::string version = lines(runWith(sandbox, {"--version"}).out);
  std::string help = lines(runWith(sandbox, {"--help"}).out);
  ASSERT_FALSE(version.empty());
  // Searching back from size() - 2 skips the help's final line feed. For "A\nB\n" (size 4) the
  // search from index 2 finds the line feed at 1, so last is "B\n".
  std::string last = help.substr(help.rfind('\n', help.size() - 2) + 1);
  // For a version of "multitape 1.2.3\n", last must start with "multitape 1.2.3. ".
  EXPECT_EQ(0u, last.find(version.substr(0, version.size() - 1) + ". "))
      << last;
}

// One TASK_DIR case: files written into the sandbox, the arguments, the exact standard output and
// the exit status.
struct TaskDirCase {
  std::string name;
  std::vector<File> files;
  std::vector<std::string> args;
  std::string out;
  int status;
  std::string outputName;  // where the output file must be; "": none
};

void PrintTo(const TaskDirCase& c, std::ostream* os) {
  *os << c.name;
}

// The copy task's files in a directory of the sandbox.
std::vector<File> copyTaskIn(const std::string& dir) {
  // Prefixing every name moves the whole task under dir, for example "task.txt" to
  // "task/task.txt".
  std::vector<File> files = copyTaskFiles();
  for (File& file : files) file.name = dir + "/" + file.name;
  return files;
}

class TaskDirTest : public testing::TestWithParam<TaskDirCase> {};

// The task runs as if started in TASK_DIR: its option file, task file and
// every name in it are relative to it, and nothing is written outside it.
TEST_P(TaskDirTest, RunsAsIfStartedThere) {
  const TaskDirCase& c = GetParam();
  Sandbox sandbox;
  sandbox.write(c.files);
  // The "empty" directory is needed by ThroughParent, which passes through it, and by
  // WithoutATask, which enters it.
  sandbox.makeDir("empty");
  RunResult result = runWith(sandbox, c.args);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(c.status, result.exitStatus) << result;
  EXPECT_EQ(c.out, result.out);
  EXPECT_EQ("", result.err);
  // No case may write out.txt at the sandbox root, even the one that fails inside "empty".
  EXPECT_FALSE(sandbox.exists("out.txt"));
  // The output file's content is checked only for cases that name a place for it.
  if (!c.outputName.empty()) {
    EXPECT_EQ(kCopyOutput, sandbox.read(c.outputName));
  }
}

// BeginsWithADash passes "--" so that "-task" is taken as the operand and not as an option.
// NamesInSubdirectories writes the option file under work/ and names the task, rules, tapes and
// output with backslashes, and each of these names is resolved inside t. The empty t/out/keep file
// creates t/out. WithoutATask leaves the copy task at the sandbox root and enters "empty", so the
// failure shows that files outside TASK_DIR are not used.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, TaskDirTest,
    testing::Values(TaskDirCase{"Relative",
                                copyTaskIn("task"),
                                {"task"},
                                copyTranscript(),
                                0,
                                "task/out.txt"},
                    TaskDirCase{"NestedWithABlank",
                                copyTaskIn("sub/a task"),
                                {"sub/a task"},
                                copyTranscript(),
                                0,
                                "sub/a task/out.txt"},
                    TaskDirCase{"TrailingSlash",
                                copyTaskIn("task"),
                                {"task/"},
                                copyTranscript(),
                                0,
                                "task/out.txt"},
                    TaskDirCase{"ThroughParent",
                                copyTaskIn("task"),
                                {"empty/../task"},
                                copyTranscript(),
                                0,
                                "task/out.txt"},
                    TaskDirCase{"BeginsWithADash",
                                copyTaskIn("-task"),
                                {"--", "-task"},
                                copyTranscript(),
                                0,
                                "-task/out.txt"},
                    // The task directory's own names in subdirectories of it.
                    TaskDirCase{
                        "NamesInSubdirectories",
                        {{"t/work/option.txt", "in\\task.txt"},
                         {"t/in/task.txt",
                          "in\\rules.txt 1 in\\tapes.txt 1 .\\out\\out.txt 0"},
                         {"t/in/tapes.txt", kCopyTapes},
                         {"t/in/rules.txt", kCopyRules},
                         {"t/out/keep", ""}},
                        {"t"},
                        copyTranscript(),
                        0,
                        "t/out/out.txt"},
                    // A directory without a task is entered; the run then fails
                    // as it would there.
                    TaskDirCase{"WithoutATask",
                                copyTaskFiles(),
                                {"empty"},
                                failure(kNoOptionFile),
                                1,
                                ""}),
    [](const testing::TestParamInfo<TaskDirCase>& info) {
      // Uses the case's name as the test name, as the other suites do.
      return info.param.name;
    });

// This case is not in the table above because the absolute path exists only once this test's
// sandbox has been created.
TEST(CommandLine, AbsoluteTaskDirectory) {
  Sandbox sandbox;
  sandbox.write(copyTaskIn("task"));
  RunResult result = runWith(sandbox, {sandbox.path("task")});
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_EQ(copyTranscript(), result.out);
  EXPECT_EQ(kCopyOutput, sandbox.read("task/out.txt"));
  EXPECT_FALSE(sandbox.exists("out.txt"));
}

}  // namespace
}  // namespace e2e
