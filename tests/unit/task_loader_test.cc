// Loading a task's tapes: a tapes-file word too long to become a tape is
// refused before anything is made of it, for a run and for --check alike,
// with the file and the length. The limit is lowered through the loader's
// test hook, so no test needs gigabytes.
#include "app/task/task_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/check/check.h"
#include "app/print/failure.h"
#include "app/task/task.h"
#include "foundation/failure.h"
#include "machine/tape.h"
#include "platform/platform.h"
#include "unit_support.h"

namespace {

// Every test runs in a fresh temporary directory holding a task with one
// work tape, whose tapes file it writes, with tapes of at most 8 cells.
class LongTapeWordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/multitape-unit-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    home_ = cwd;
    ASSERT_EQ(0, chdir(dir_.c_str()));
    ASSERT_EQ(0, system("mkdir work"));
    put("work/option.txt", "task.txt\n");
    put("rules.txt", "q0 #,# -> # CC end\n");
    setLongestTapeWord(8);
    platform::startCapture(false, 80, 24);
  }

  void TearDown() override {
    setLongestTapeWord(kLongestTapeWord);
    platform::takeCaptured();
    ASSERT_EQ(0, chdir(home_.c_str()));
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, system(command.c_str()));
  }

  static void put(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
  }

  // The task with `inputs` input tapes and the tapes file `tapes`.
  static void writeTask(int inputs, const std::string& tapes) {
    put("task.txt",
        "rules.txt " + std::to_string(inputs) + " tapes.txt 1 out.txt 0\n");
    put("tapes.txt", tapes);
  }

 private:
  std::string dir_;
  std::string home_;
};

TEST_F(LongTapeWordTest, WordAtTheLimitBecomesATape) {
  writeTask(2, "#abcdefg\n#\n");
  Task task;
  loadTask(task);
  ASSERT_EQ(3, task.run.tapes.count());
  EXPECT_EQ("#abcdefg", unit::str(task.run.tapes[0]->cells));
  EXPECT_EQ("#", unit::str(task.run.tapes[1]->cells));
}

TEST_F(LongTapeWordTest, LongerWordFailsWithTheFileAndTheLength) {
  struct Row {
    int inputs;
    std::string tapes;
    std::string explanation;
  };
  for (const Row& row : std::vector<Row>{
           {1, "#abcdefgh",
            "Input tape 0, word 1 of the tapes file 'tapes.txt', is 9 bytes "
            "long: a tape can start with at most 8 cells.\n"},
           // Found before the second word's missing '#'.
           {2, " #a\n\txbcdefghijk ",
            "Input tape 1, word 2 of the tapes file 'tapes.txt', is 11 bytes "
            "long: a tape can start with at most 8 cells.\n"}}) {
    SCOPED_TRACE(row.tapes);
    writeTask(row.inputs, row.tapes);
    Task task;
    try {
      loadTask(task);
      ADD_FAILURE() << "loaded";
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure::kTapeTooLong, failure.message());
      EXPECT_EQ(row.explanation, failure.explanation().bytes());
    }
    // No tape is made of it.
    EXPECT_EQ(row.inputs - 1, task.run.tapes.count());
  }
}

// --check fails the same way: the failure line, its explanation, exit 1.
TEST_F(LongTapeWordTest, CheckFailsWithTheSameLine) {
  writeTask(1, "#abcdefgh\n");
  CheckReport report;
  checkWholeTask(nullptr, &report);
  EXPECT_EQ(1, printCheckReport(report));
  EXPECT_EQ(
      "\a\n\nsliwkom dlinnaya lenta\n"
      "Input tape 0, word 1 of the tapes file 'tapes.txt', is 9 bytes long: "
      "a tape can start with at most 8 cells.\n",
      platform::takeCaptured());
}

}  // namespace
