#include "platform/output_buffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/screen_model.h"

namespace {

// What the sink received, and how it answers.
std::string received;
int sinkCalls = 0;
bool sinkFails = false;

bool recordingSink(const char* bytes, size_t n) {
  ++sinkCalls;
  if (sinkFails) return false;
  received.append(bytes, n);
  return true;
}

class OutputBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    received.clear();
    sinkCalls = 0;
    sinkFails = false;
    out.reset(new OutputBuffer(recordingSink));
  }

  // Everything written so far, as the sink sees it after a flush.
  std::string flushed() {
    out->flush();
    return received;
  }

  // A terminal window of the given size, cursor tracked.
  void terminal(int32_t width, int32_t height) {
    out->setTracking(true);
    out->setWindow(width, height);
  }

  void put(const std::string& s) { out->put(s.data(), s.size()); }

  std::unique_ptr<OutputBuffer> out;
};

// --- The console's wrap rule
// ----------------------------------------------------

TEST_F(OutputBufferTest, CursorFollowsTheWrapRule) {
  struct Case {
    std::string text;
    int32_t column;
    int32_t row;
  };
  const Case kCases[] = {
      {"", 0, 0},
      {"123456789", 9, 0},
      {"1234567890", 0, 1},  // exactly the width: column 0 of the next row
      {"12345678901", 1, 1},
      {std::string(25, 'x'), 5, 2},
      {"ab\ncd", 2, 1},
      {"abc\rd", 1, 0},
      {"1234567890\n", 0, 1},  // the line feed ends the pending wrap
      {"1234567890\nx", 1, 1},
      {"1234567890\n\n", 0, 2},
      {"1234567890\r", 0, 0},  // back to the start of the full row
      {"1234567890x\r", 0, 1},
      {"a\tb", 2, 0},  // other control bytes do not move it
      {"\x1b", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    SetUp();
    terminal(10, 5);
    put(c.text);
    EXPECT_EQ(c.column, out->column());
    EXPECT_EQ(c.row, out->row());
    EXPECT_EQ(c.text, flushed());
  }
}

TEST_F(OutputBufferTest, RowStopsAtTheLastRowOutsideAView) {
  terminal(4, 3);
  put(std::string(40, 'x'));
  EXPECT_EQ(2, out->row());
  EXPECT_EQ(std::string(40, 'x'), flushed());  // no clipping outside a view
  put("\n\n\n");
  EXPECT_EQ(2, out->row());
}

TEST_F(OutputBufferTest, PlacementSetsTheTrackedCursor) {
  terminal(10, 5);
  EXPECT_TRUE(out->placeCursor(3, 2));
  EXPECT_EQ(3, out->column());
  EXPECT_EQ(2, out->row());
  put("abcdefg");  // exactly to the end of the row
  EXPECT_EQ(0, out->column());
  EXPECT_EQ(3, out->row());
}

// --- padToWidth
// -----------------------------------------------------------------

TEST_F(OutputBufferTest, PadWritesBlanksUpToTheWidth) {
  struct Case {
    std::string before;
    std::string blanks;
  };
  const Case kCases[] = {
      {"", std::string(10, ' ')},
      {"abc", std::string(7, ' ')},
      {"123456789", " "},
      // A full row leaves the cursor on the next row: a whole row of
      // blanks, as on the console.
      {"1234567890", std::string(10, ' ')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.before);
    SetUp();
    terminal(10, 5);
    put(c.before);
    out->padToWidth();
    EXPECT_EQ(c.before + c.blanks, flushed());
    EXPECT_EQ(0, out->column());
  }
}

TEST_F(OutputBufferTest, PadWritesNothingBeyondTheWidth) {
  terminal(10, 5);
  put("12345678");
  out->setWindow(5, 5);  // the window became narrower than the column
  out->padToWidth();
  EXPECT_EQ("12345678", flushed());
}

TEST_F(OutputBufferTest, PadOfAWideWindow) {
  terminal(300, 5);
  put("ab");
  out->padToWidth();
  EXPECT_EQ("ab" + std::string(298, ' '), flushed());
  EXPECT_EQ(1, out->row());
}

// --- Clipping inside a step view
// ------------------------------------------------

TEST_F(OutputBufferTest, PlacementBeyondTheHeightDropsOutput) {
  terminal(10, 5);
  EXPECT_FALSE(out->placeCursor(0, 5));
  EXPECT_TRUE(out->clipped());
  put("dropped");
  out->putUserBytes("dropped", 7);
  out->putControl("\x1b[0m", 4);
  out->padToWidth();
  EXPECT_EQ("", flushed());
  EXPECT_TRUE(out->placeCursor(0, 4));
  put("shown");
  EXPECT_EQ("shown", flushed());
}

TEST_F(OutputBufferTest, EndViewEndsTheClipping) {
  terminal(10, 5);
  out->placeCursor(0, 7);
  put("dropped");
  out->endView();
  EXPECT_FALSE(out->clipped());
  put("after");
  EXPECT_EQ("after", flushed());
}

TEST_F(OutputBufferTest, RowWrappingPastTheLastRowIsCut) {
  terminal(10, 5);
  ASSERT_TRUE(out->placeCursor(0, 4));
  put(std::string(25, 'x'));
  out->putControl("\x1b[0m", 4);
  put("more");
  EXPECT_EQ(std::string(10, 'x'), flushed());
  out->endView();
  put("y");
  EXPECT_EQ(std::string(10, 'x') + "y", flushed());
}

TEST_F(OutputBufferTest, PrintableRowWrappingPastTheLastRowIsCut) {
  terminal(10, 5);
  ASSERT_TRUE(out->placeCursor(3, 3));
  out->putUserBytes(std::string(30, 'p').data(), 30);
  EXPECT_EQ(std::string(17, 'p'), flushed());
}

// A view limited to its first rows (the debugger's status line stays
// below them): placements and wraps reaching those rows are cut, as at
// the window's last row, until the limit is lifted or the view ends.
TEST_F(OutputBufferTest, ViewLimitedToItsFirstRows) {
  terminal(10, 5);
  out->limitRows(3);
  EXPECT_FALSE(out->placeCursor(0, 3));
  put("dropped");
  ASSERT_TRUE(out->placeCursor(5, 2));
  put(std::string(12, 'x'));  // wraps onto row 3: cut after 5
  out->padToWidth();
  EXPECT_EQ(std::string(5, 'x'), flushed());
  out->limitRows(4);
  EXPECT_TRUE(out->placeCursor(0, 3));
  put(std::string(12, 'y'));  // onto row 4, which is still cut
  EXPECT_EQ(std::string(5, 'x') + std::string(10, 'y'), flushed());
  out->limitRows(INT32_MAX);
  EXPECT_TRUE(out->placeCursor(0, 4));
  put("z");
  out->endView();
  EXPECT_EQ(std::string(5, 'x') + std::string(10, 'y') + "z", flushed());
}

TEST_F(OutputBufferTest, EveryViewStartsWithTheWholeWindow) {
  terminal(10, 5);
  out->limitRows(1);
  EXPECT_FALSE(out->placeCursor(0, 4));
  out->endView();
  EXPECT_TRUE(out->placeCursor(0, 4));
  put(std::string(12, 'w'));
  EXPECT_EQ(std::string(10, 'w'), flushed());
}

TEST_F(OutputBufferTest, PadOnTheLastRowIsKeptButNothingAfterIt) {
  terminal(10, 5);
  ASSERT_TRUE(out->placeCursor(0, 4));
  put("abc");
  out->padToWidth();
  put("z");
  EXPECT_EQ("abc" + std::string(7, ' '), flushed());
}

TEST_F(OutputBufferTest, ControlSequencesDoNotMoveTheCursor) {
  terminal(10, 5);
  out->placeCursor(2, 1);
  out->putControl("\x1b[0;97;40m", 10);
  EXPECT_EQ(2, out->column());
  EXPECT_EQ(1, out->row());
  EXPECT_EQ("\x1b[0;97;40m", flushed());
}

// --- Untracked (plain) mode
// -----------------------------------------------------

TEST_F(OutputBufferTest, AtLineStartInUntrackedMode) {
  EXPECT_TRUE(out->atLineStart());
  put("ab");
  EXPECT_FALSE(out->atLineStart());
  put("cd\n");
  EXPECT_TRUE(out->atLineStart());
  put("");
  EXPECT_TRUE(out->atLineStart());
  put("\n\nx");
  EXPECT_FALSE(out->atLineStart());
  out->reset();
  EXPECT_TRUE(out->atLineStart());
}

TEST_F(OutputBufferTest, UntrackedModeNeverClipsOrWraps) {
  out->setWindow(10, 5);
  out->placeCursor(0, 1);
  put(std::string(100, 'x'));
  EXPECT_EQ(std::string(100, 'x'), flushed());
}

// --- putUserBytes
// -----------------------------------------------------------------

TEST_F(OutputBufferTest, BytesOutsidePrintableAsciiShowAsQuestionMarks) {
  const std::string raw("a\x01\n\r\t\x1b\x7f\x80\xff~ \0z", 13);
  for (bool tracked : {false, true}) {
    SCOPED_TRACE(tracked);
    SetUp();
    if (tracked) terminal(80, 24);
    out->putUserBytes(raw.data(), raw.size());
    EXPECT_EQ("a" + std::string(8, '?') + "~ ?z", flushed());
    if (tracked) {
      EXPECT_EQ(13, out->column());  // one column per byte
      EXPECT_EQ(0, out->row());
    }
  }
}

// --- Large writes and the sink
// ----------------------------------------------------

std::string pattern(size_t n) {
  std::string s(n, ' ');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 23);
  return s;
}

TEST_F(OutputBufferTest, LargeWritesArriveWholeAndInOrder) {
  const std::string big = pattern(OutputBuffer::kSize * 3 + 17);
  put("head");
  put(big);
  put("tail");
  EXPECT_EQ("head" + big + "tail", flushed());
  EXPECT_EQ(0u, out->pending());
}

TEST_F(OutputBufferTest, LargePrintableWritesArriveWholeAndInOrder) {
  terminal(1000, 24);
  std::string big = pattern(OutputBuffer::kSize * 2 + 5);
  big[100] = '\x07';
  std::string expected = big;
  expected[100] = '?';
  put("<");
  out->putUserBytes(big.data(), big.size());
  out->putControl(">", 1);
  EXPECT_EQ("<" + expected + ">", flushed());
}

TEST_F(OutputBufferTest, OutputWaitsInTheBufferUntilFlushed) {
  put("abc");
  EXPECT_EQ(3u, out->pending());
  EXPECT_EQ(0, sinkCalls);
  out->flush();
  EXPECT_EQ(1, sinkCalls);
  out->flush();
  EXPECT_EQ(1, sinkCalls);  // nothing pending: the sink is not called
}

TEST_F(OutputBufferTest, FailingSinkDropsEverythingAfter) {
  put("lost");
  sinkFails = true;
  out->flush();
  EXPECT_TRUE(out->failed());
  sinkFails = false;
  put("after");
  put(pattern(OutputBuffer::kSize * 2));
  out->putUserBytes("more", 4);
  out->flush();
  EXPECT_EQ(1, sinkCalls);
  EXPECT_EQ("", received);
}

TEST_F(OutputBufferTest, FailureDuringALargeWrite) {
  sinkFails = true;
  put(pattern(OutputBuffer::kSize + 1));
  EXPECT_TRUE(out->failed());
  sinkFails = false;
  put("x");
  out->flush();
  EXPECT_EQ("", received);
}

// --- Taking back a view, and drawing it into a model
// ------------------------------------------------------

TEST_F(OutputBufferTest, DropSinceAMarkUnlessHandedOver) {
  terminal(10, 5);
  put("kept");
  OutputBuffer::Mark mark = out->mark();
  put("dropped");
  EXPECT_TRUE(out->dropSince(mark));
  put("!");
  EXPECT_EQ("kept!", flushed());
  mark = out->mark();
  put("sent");
  out->flush();
  put("more");
  EXPECT_FALSE(out->dropSince(mark));  // part of it went to the sink
  EXPECT_EQ("kept!sentmore", flushed());
}

// A view drawn into a model with its cells as the terminal gets them: '?'
// for control bytes, blanks of the padding, nothing of what is clipped.
// The model then knows the cells: sending the same view again sends
// nothing but the placement at the top left corner and what brings the
// cursor where the view's bytes leave it: after the last cell, with a
// wrap pending, which rewriting that cell brings back.
TEST_F(OutputBufferTest, ViewDrawnIntoTheModel) {
  terminal(10, 3);
  ScreenModel model;
  model.resize(10, 3);
  out->setScreenModel(&model);
  auto drawView = [&] {
    out->placeCursor(0, 0);
    out->putUserBytes("a\x1b", 2);
    out->padToWidth();
    out->placeCursor(0, 2);
    out->putUserBytes(std::string(25, 'x').data(), 25);
    out->endView();
  };
  drawView();
  flushed();
  model.keepDrawn();
  EXPECT_TRUE(model.knows());
  received.clear();
  OutputBuffer::Mark mark = out->mark();
  drawView();
  ASSERT_TRUE(out->dropSince(mark));
  std::string changes;
  int colours = ScreenModel::kDefaultColours;
  model.appendChanges(colours, &changes, &colours);
  EXPECT_EQ("\x1b[1;1H\x1b[3;10Hx", changes);
}

}  // namespace
