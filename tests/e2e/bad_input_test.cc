// Files that no one would write on purpose: NUL bytes, bytes above 0x7F,
// control bytes, huge words and numbers, directories and FIFOs where files
// belong. Each ends in a failure line or loads correctly, quickly and
// without a crash; plain output and the output file carry the raw bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "case.h"
#include "task.h"

namespace e2e {
namespace {

// A literal's bytes, NULs inside included.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

const char kOneInputOneWork[] = "rules.txt 1 tapes.txt 1 out.txt 0";
const char kOneInputNoWork[] = "rules.txt 1 tapes.txt 0 out.txt 0";

// NUL bytes are ordinary bytes, except that a name ends at its first one.
std::vector<Case> nulCases() {
  return {
      // q1 accepts any symbol on tape 0 and copies the NUL under its head.
      {"NulInATape",
       taskFiles(kOneInputOneWork, bytes("#\0b"),
                 "q0 #,# -> # RR q1\nq1 ,^ -> \\0 CC end\n"),
       "",
       bytes("group Sost Name : q0\nq0 [#,#] |-> [#] RR q1\n\n"
             "group Sost Name : q1\nq1 [,^] |-> [\\0] CC end\n\n"
             "q0[#,#] |-> [#] RR q1\n#\0b\n#^^^^\n"
             "q1[,^] |-> [\\0] CC end\n#\0b\n#^^^^") +
           kEnd + kPrompt,
       0, bytes("#\0^^^\n")},
      {"NulAsAStateName",
       taskFiles(kOneInputOneWork, "#ab", bytes("\0 #,# -> # CC end\n")), "",
       bytes("group Sost Name : \0\n\0 [#,#] |-> [#] CC end\n\n"
             "\0[#,#] |-> [#] CC end\n#ab\n#^^^^") +
           kEnd + kPrompt,
       0, "#^^^^\n"},
      // "q" and "q\0" are two states; the machine goes to "q", which writes
      // the x.
      {"StateNamesDifferingByATrailingNul",
       taskFiles(kOneInputOneWork, "#ab",
                 bytes("q0 #,# -> # CC q\nq\0 , -> # CC end\n"
                       "q , -> x CC end\n")),
       "",
       bytes("group Sost Name : q0\nq0 [#,#] |-> [#] CC q\n\n"
             "group Sost Name : q\0\nq\0 [,] |-> [#] CC end\n\n"
             "group Sost Name : q\nq [,] |-> [x] CC end\n\n"
             "q0[#,#] |-> [#] CC q\n#ab\n#^^^^\n"
             "q[,] |-> [x] CC end\n#ab\n#^^^^") +
           kEnd + kPrompt,
       0, "x^^^^\n"},
      // A name is used up to its first NUL.
      {"NulInsideTheTaskFileName",
       {{"work/option.txt", bytes("task.txt\0junk")},
        {"task.txt", kCopyTask},
        {"tapes.txt", kCopyTapes},
        {"rules.txt", kCopyRules}},
       "",
       copyTranscript(),
       0,
       kCopyOutput},
      {"NulInsideTheOutputName",
       taskFiles(bytes("rules.txt 1 tapes.txt 1 o\0ut.txt 0"), kCopyTapes,
                 kCopyRules),
       "", copyTranscript(), 0, kCopyOutput, "o"},
      {"NulStartingTheTaskFileName",
       {{"work/option.txt", bytes("\0task.txt")}, {"task.txt", kCopyTask}},
       "",
       failure(kNoTaskFile),
       1,
       std::nullopt},
      // The NUL ends the count 1 and then is a word of its own: the tapes
      // file name, which is empty up to its NUL.
      {"NulAfterACount",
       taskFiles(bytes("rules.txt 1\0 tapes.txt 1 out.txt 0"), kCopyTapes,
                 kCopyRules),
       "", failure(kCannotOpen), 1, std::nullopt},
  };
}

// Odd bytes and huge words pass through.
std::vector<Case> byteCases() {
  std::string megabyte = "#" + std::string(1 << 20, 'a');
  return {
      // Bytes above 0x7F in tapes, state names and symbols.
      {"BytesAboveAscii",
       taskFiles(kOneInputOneWork, "#\xe9\xff",
                 "q0 #,# -> # RR q\xe9\n"
                 "q\xe9 ^,^ -> \xff CC end\n"
                 "q\xe9 ,^ -> \\0 RR q\xe9\n"),
       "",
       "group Sost Name : q0\nq0 [#,#] |-> [#] RR q\xe9\n\n"
       "group Sost Name : q\xe9\n"
       "q\xe9 [^,^] |-> [\xff] CC end\n"
       "q\xe9 [,^] |-> [\\0] RR q\xe9\n\n"
       "q0[#,#] |-> [#] RR q\xe9\n#\xe9\xff\n#^^^^\n"
       "q\xe9[,^] |-> [\\0] RR q\xe9\n#\xe9\xff\n#^^^^\n"
       "q\xe9[,^] |-> [\\0] RR q\xe9\n#\xe9\xff^^^^\n#\xe9^^^\n"
       "q\xe9[^,^] |-> [\xff] CC end\n#\xe9\xff^^^^\n#\xe9\xff^^" +
           std::string(kEnd) + kPrompt,
       0, "#\xe9\xff\xff^\n"},
      // In plain mode control bytes from the files are written as they are.
      {"ControlBytesInATape",
       taskFiles(kOneInputNoWork, "#\x01\x1b[2J\x7f", "q0 # -> - C end\n"), "",
       "group Sost Name : q0\nq0 [#] |-> [] C end\n\n"
       "q0[#] |-> [] C end\n#\x01\x1b[2J\x7f" +
           std::string(kEnd) + kPrompt,
       0, ""},
      {"MegabyteTapeWord",
       taskFiles(kOneInputNoWork, megabyte, "q0 # -> - C end\n"), "",
       "group Sost Name : q0\nq0 [#] |-> [] C end\n\nq0[#] |-> [] C end\n" +
           megabyte + kEnd + kPrompt,
       0, ""},
      {"MegabyteTaskFileName",
       {{"work/option.txt", std::string(1 << 20, 'n')}},
       "",
       failure(kNoTaskFile),
       1,
       std::nullopt},
  };
}

// Numbers are read in 32 bits and wrap.
std::vector<Case> numberCases() {
  auto copyWith = [](const char* inputs, const char* work, const char* delay) {
    return taskFiles(
        taskLine("rules.txt", inputs, "tapes.txt", work, "out.txt", delay),
        kCopyTapes, kCopyRules);
  };
  return {
      // 2^32 + 1 wraps to 1, 2^32 to 0.
      {"CountsWrapToOne", copyWith("4294967297", "4294967297", "4294967296"),
       "", copyTranscript(), 0, kCopyOutput},
      // -(2^32 - 1) wraps to 1.
      {"NegativeCountWrapsToOne", copyWith("-4294967295", "1", "0"), "",
       copyTranscript(), 0, kCopyOutput},
      {"ManyDigitsWrapToATooLargeCount",
       copyWith("99999999999999999999", "1", "0"), "", failure(kTapeCount), 1,
       std::nullopt},
      // Leading zeros are digits like any other.
      {"LeadingZeros", copyWith("0001", "01", "000"), "", copyTranscript(), 0,
       kCopyOutput},
      // A plus sign is not part of a number: "+1" reads as 0 and is then
      // the tapes file name.
      {"PlusSign", copyWith("+1", "1", "0"), "", failure(kCannotOpen), 1,
       std::nullopt},
  };
}

// A directory where a file belongs cannot be read.
std::vector<Case> directoryCases() {
  std::vector<File> copy = copyTaskFiles();
  auto with = [&](const std::string& task, const std::string& dir) {
    std::vector<File> files = copy;
    files[1].bytes = task;
    files.push_back({dir + "/keep", ""});
    return files;
  };
  return {
      {"OptionFileIsADirectory",
       {{"work/option.txt/keep", ""}},
       "",
       failure(kNoOptionFile),
       1,
       std::nullopt},
      {"TaskFileIsADirectory",
       {{"work/option.txt", "sub"}, {"sub/keep", ""}},
       "",
       failure(kNoTaskFile),
       1,
       std::nullopt},
      {"TapesFileIsADirectory", with("rules.txt 1 sub 1 out.txt 0", "sub"), "",
       failure(kCannotOpen), 1, std::nullopt},
      {"RulesFileIsADirectory", with("sub 1 tapes.txt 1 out.txt 0", "sub"), "",
       failure(kCannotOpen), 1, std::nullopt},
      {"CurrentDirectoryAsTheTapesFile",
       with(R"(rules.txt 1 . 1 out.txt 0)", "sub"), "", failure(kCannotOpen), 1,
       std::nullopt},
  };
}

INSTANTIATE_TEST_SUITE_P(NulBytes, CaseTest, testing::ValuesIn(nulCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(OddBytes, CaseTest, testing::ValuesIn(byteCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Numbers, CaseTest, testing::ValuesIn(numberCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Directories, CaseTest,
                         testing::ValuesIn(directoryCases()), caseName);

// A file whose size + 10 does not fit a Text's 32-bit capacity cannot be
// read, also when the low 32 bits of its size look small. The files are
// sparse: their first bytes are a usable file, the rest is a hole.
TEST(BadInput, FilesTooLargeForATextCannotBeRead) {
  const off_t sizes[] = {off_t{2147483647} - 9, (off_t{1} << 32) + 4,
                         (off_t{1} << 32) + 150};
  for (const char* name : {"tapes.txt", "rules.txt"}) {
    for (off_t size : sizes) {
      SCOPED_TRACE(std::string(name) + " of " + std::to_string(size));
      Sandbox sandbox;
      sandbox.write(copyTaskFiles());
      ASSERT_EQ(truncate(sandbox.path(name).c_str(), size), 0);
      RunResult result = sandbox.run();
      ASSERT_FALSE(result.timedOut) << result;
      EXPECT_EQ(result.exitStatus, 1) << result;
      EXPECT_EQ(result.out, failure(kCannotOpen));
      EXPECT_FALSE(sandbox.exists("out.txt"));
    }
  }
}

// A FIFO opens without waiting for a writer and reads as empty.
TEST(BadInput, PosixFifoReadsAsEmpty) {
  struct FifoCase {
    const char* fifo;
    const char* task;
    std::string out;
    int status;
  };
  const FifoCase cases[] = {
      {"work/option.txt", "", failure(kNoTaskFile), 1},
      {"tapes.txt", "rules.txt 0 tapes.txt 1 out.txt 0", kPrompt, 0},
      {"tapes.txt", "rules.txt 1 tapes.txt 1 out.txt 0", failure(kTapeStart),
       1},
      {"rules.txt", "rules.txt 1 tapes.txt 1 out.txt 0", kPrompt, 0},
  };
  for (const FifoCase& c : cases) {
    SCOPED_TRACE(std::string(c.fifo) + " / " + c.task);
    Sandbox sandbox;
    for (const File& file : taskFiles(c.task, "#ab", "")) {
      if (file.name != c.fifo) sandbox.write(file);
    }
    sandbox.makeDir("work");
    ASSERT_EQ(mkfifo(sandbox.path(c.fifo).c_str(), 0600), 0);
    RunResult result = sandbox.run();
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.exitStatus, c.status) << result;
    EXPECT_FALSE(sandbox.exists("out.txt"));
  }
}

}  // namespace
}  // namespace e2e
