// Keys: one key per step in step mode, the space switching to continuous
// running, the closing prompt that only the space ends, and keys typed
// before they are asked for.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "terminal_test.h"

namespace {

class KeysTest : public TerminalTest {
 protected:
  // The row that reads exactly the text, or -1.
  int rowReading(const std::string& text) {
    for (int r = 0; r < height(); ++r) {
      if (screen().row(r) == padded(text, width())) return r;
    }
    return -1;
  }

  // Linux: types the keys and waits until the program has made exactly
  // `reads` read calls in all and waits in the next one, with the screen
  // showing what `shows` looks for.
  ::testing::AssertionResult typeAndWaitForRead(
      const std::string& keys, long long reads,
      const std::function<bool()>& shows) {
    screen().type(keys);
    bool waiting = screen().waitUntil([&] {
      return screen().readCalls() == reads && screen().waitingForKey() &&
             shows();
    });
    if (waiting) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "after typing \"" << keys << "\": " << screen().readCalls()
           << " read calls (expected " << reads << "), "
           << (screen().waitingForKey() ? "" : "not ") << "waiting for a key\n"
           << screen().describe();
  }
};

TEST_P(KeysTest, StepModeTakesAKeyPerStepUntilSpaceThenRunsToThePrompt) {
  ASSERT_TRUE(start(copyXY()));
  std::vector<StepView> views = copyXYViews();
  ASSERT_TRUE(screen().waitForText("CC e")) << screen().describe();
  ASSERT_TRUE(stepTo("k", views[0]));
  ASSERT_TRUE(stepTo("x", views[1]));
  ASSERT_TRUE(stepTo("\r", views[2]));

  // The space: the last step and the banner follow without another key.
  screen().type(" ");
  ASSERT_TRUE(screen().waitForText("press SPACE")) << screen().describe();
  int banner = rowReading(" __ END __");
  ASSERT_GT(banner, 5) << screen().describe();
  EXPECT_EQ(banner + 2, rowReading("press SPACE")) << screen().describe();
  EXPECT_EQ(padded(views[3].header, width()), screen().row(0));

  screen().type("x\r\x1b");
  EXPECT_TRUE(screen().running()) << screen().describe();
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
  EXPECT_EQ("#xy#^\n", dir_.read("out.txt"));
}

// The same run, watched through the program's read calls: exactly one key
// read per step in step mode, none in continuous running, and one per key
// at the prompt until the space.
TEST_P(KeysTest, OneKeyReadPerStepNoneWhileRunningPosix) {
  ASSERT_TRUE(start(copyXY()));
  std::vector<StepView> views = copyXYViews();
  ASSERT_TRUE(screen().waitUntil([&] {
    return screen().waitingForKey() && screen().showsText("CC e");
  })) << screen().describe();
  long long reads = screen().readCalls();
  if (reads < 0) GTEST_SKIP() << "/proc/<pid>/io cannot be read here";

  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(typeAndWaitForRead(
        "k", ++reads, [&] { return bool(showsView(screen(), views[step])); }));
  }
  ASSERT_TRUE(typeAndWaitForRead(
      " ", ++reads, [&] { return screen().showsText("press SPACE"); }));
  // Enter, Escape and a cursor key (three bytes): read and passed over.
  for (std::string key : {"x", "\r", "\x1b", "\x1b[A"}) {
    reads += static_cast<long long>(key.size());
    ASSERT_TRUE(typeAndWaitForRead(key, reads, [] { return true; }));
  }
  screen().type(" ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
}

// Keys typed ahead wait for the key read that asks for them: the start key
// typed at once, and keys typed in continuous running, which the closing
// prompt takes. None of them shows on the screen.
TEST_P(KeysTest, KeysTypedAheadAreKeptAndNeverEchoedPosix) {
  ASSERT_TRUE(start(copyXY()));
  screen().type("k");
  std::vector<StepView> views = copyXYViews();
  ASSERT_TRUE(screen().waitUntil([&] {
    return bool(showsView(screen(), views[0]));
  })) << screen().describe();

  screen().type(" QZ ");
  ASSERT_TRUE(screen().waitForExit()) << screen().describe();
  EXPECT_EQ(0, screen().exitCode());
  EXPECT_EQ(std::string::npos, screen().transcript().find_first_of("QZ"))
      << screen().describe();
  EXPECT_EQ("#xy#^\n", dir_.read("out.txt"));
}

INSTANTIATE_TEST_SUITE_P(Windows, KeysTest, ::testing::ValuesIn(kWindowSizes),
                         windowName);

}  // namespace
