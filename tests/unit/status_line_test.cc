/*
 * Checks the thousands grouping of step numbers and statusLine. statusLine joins the step, the
 * place, the breakpoints and the keys. When that line passes the given width, it first counts the
 * breakpoints and then names the keys short.
 */
#include "app/debug/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "app/print/quoting.h"

namespace {

TEST(StatusLineTest, StepNumbersHaveTheirThousandsMarked) {
  EXPECT_EQ("0", withThousands(0));
  EXPECT_EQ("999", withThousands(999));
  EXPECT_EQ("1,000", withThousands(1000));
  EXPECT_EQ("12,345", withThousands(12345));
  EXPECT_EQ("123,456,789", withThousands(123456789));
  EXPECT_EQ("9,223,372,036,854,775,807", withThousands(INT64_MAX));
}

TEST(StatusLineTest, StepPlaceBreakpointsKeys) {
  Printout where;
  where.programText("rules.txt:17");
  Printout breaks;
  breaks.userBytes("carry", 5).programText(", rules.txt:20");
  // A width of 0 sets no limit, so this full line of 98 characters is kept.
  EXPECT_EQ(
      "step 1,234  rules.txt:17  break carry, rules.txt:20  [n]ext [b]ack "
      "[c]ontinue [r]everse [q]uit [?]",
      statusLine(1234, where, breaks, 2, kSteppingKeys, kShortSteppingKeys, 0)
          .bytes());
  Printout none;
  EXPECT_EQ("step 0  [b]ack [r]everse e[x]it [q]uit [?]",
            statusLine(0, none, none, 0, kEndKeys, kShortEndKeys, 80).bytes());
  // Too long for the window: the breakpoints are counted, then the keys
  // named short.
  EXPECT_EQ(
      "step 1,234  rules.txt:17  2 breaks  [n]ext [b]ack [c]ontinue "
      "[r]everse [q]uit [?]",
      statusLine(1234, where, breaks, 2, kSteppingKeys, kShortSteppingKeys, 81)
          .bytes());
  // The counted form with the long keys is 81 characters, too wide for 60; with the short keys it
  // is 47.
  EXPECT_EQ(
      "step 1,234  rules.txt:17  2 breaks  n b c r q ?",
      statusLine(1234, where, breaks, 2, kSteppingKeys, kShortSteppingKeys, 60)
          .bytes());
  EXPECT_EQ(
      "step 1,234  rules.txt:17  n b c r q ?",
      statusLine(1234, where, none, 0, kSteppingKeys, kShortSteppingKeys, 40)
          .bytes());
  Printout one;
  one.userBytes("q1", 2);
  // Even the shortest form, 42 characters, passes the width of 20 and is returned anyway; a count
  // of 1 reads break, not breaks.
  EXPECT_EQ("step 5  1 break  going back: any key stops",
            statusLine(5, none, one, 1, "going back: any key stops",
                       "going back: any key stops", 20)
                .bytes());
}

}  // namespace
