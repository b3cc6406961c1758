// Loading a task's tapes: a tapes-file word too long to become a tape is
// refused before anything is made of it, for a run and for --check alike,
// with the file and the length. The limit is lowered through the loader's
// test hook, so no test needs gigabytes.
#include "app/task/task_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/check/check.h"
#include "app/print/failure.h"
#include "app/task/task.h"
#include "fixtures.h"
#include "foundation/failure.h"
#include "machine/tape.h"
#include "platform/platform.h"
#include "unit_support.h"

namespace {

// Every test runs in a fresh temporary directory holding a task with one
// work tape, whose tapes file it writes, with tapes of at most 8 cells.
class LongTapeWordTest : public unit::TemporaryDirectoryTest {
 protected:
  void SetUp() override {
    unit::TemporaryDirectoryTest::SetUp();
    ASSERT_EQ(0, system("mkdir work"));
    put("work/option.txt", "task.txt\n");
    put("rules.txt", "q0 #,# -> # CC end\n");
    setLongestTapeWord(8);
  }

  void TearDown() override {
    setLongestTapeWord(kLongestTapeWord);
    unit::TemporaryDirectoryTest::TearDown();
  }

  // The task with `inputs` input tapes and the tapes file `tapes`.
  static void writeTask(int inputs, const std::string& tapes) {
    put("task.txt",
        "rules.txt " + std::to_string(inputs) + " tapes.txt 1 out.txt 0\n");
    put("tapes.txt", tapes);
  }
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
