// The tape counts a rules text is written for, found when the given ones do
// not fit it, and how they are named.
#include "app/task/written_counts.h"

#include <gtest/gtest.h>

#include <string>

#include "unit_support.h"

namespace {

const char kCopy[] =
    "\\ copy\nq0 #,# -> # RR q1\nq1 a,^ -> \\0 RR q1\nq1 ^,^ -> # CC end\n";
const char kThree[] =
    "start #,#,# -> #,# RRR copy\ncopy 1,, -> 1, RRC copy\n"
    "copy ^,, -> ,, CCC done\n";

struct Fit {
  std::string rules;
  TapeCounts given;
  bool found;
  TapeCounts written;
};

TapeCounts counts(int32_t tapes, int32_t work) {
  TapeCounts c;
  c.tapes = tapes;
  c.work = work;
  return c;
}

TEST(WrittenCounts, FoundWhenTheGivenDoNotFit) {
  const Fit cases[] = {
      {kCopy, counts(3, 2), true, counts(2, 1)},  // a work tape too many
      {kCopy, counts(1, 0), true, counts(2, 1)},
      {kCopy, counts(2, 0), true, counts(2, 1)},
      {kCopy, counts(2, 1), false, {}},  // the given fit
      {kThree, counts(2, 1), true, counts(3, 2)},
      {kThree, counts(3, 1), true, counts(3, 2)},  // ",," closes an element
      {kThree, counts(3, 2), false, {}},
      // The first rule's counts must fit every rule.
      {"q0 #,# -> # RR q1\nq1 a,^,^ -> \\0,\\0 RRR q1\n",
       counts(3, 2),
       false,
       {}},
      // A comma after a symbol: the last element empty, or one too many.
      {"q0 #,#,# -> x,y, RRR end\n", counts(3, 2), false, {}},
      {"q0 #,# -> # q1 q1\n", counts(3, 1), false, {}},  // not moves
      {"q0 #,# -> # RR\n", counts(3, 1), true, counts(2, 1)},
      {"q0 #,# -> #\n", counts(3, 1), false, {}},  // no moves
      {"\\ only a note\n", counts(3, 1), false, {}},
      {"", counts(3, 1), false, {}},
      {"q0 #,# -> #,#,# RR end\n", counts(3, 1), false, {}},  // W > T
  };
  for (const Fit& c : cases) {
    SCOPED_TRACE(c.rules + " with " + std::to_string(c.given.tapes) + ", " +
                 std::to_string(c.given.work));
    Text rules;
    unit::appendBytes(rules, c.rules);
    TapeCounts written = counts(-1, -1);
    EXPECT_EQ(c.found, findWrittenCounts(rules, c.given, &written));
    if (c.found) {
      EXPECT_EQ(c.written.tapes, written.tapes);
      EXPECT_EQ(c.written.work, written.work);
    }
  }
}

TEST(WrittenCounts, Names) {
  EXPECT_EQ("3 tapes in all (1 input + 2 work)", tapesInAll(counts(3, 2)));
  EXPECT_EQ("1 tape in all (0 input + 1 work)", tapesInAll(counts(1, 1)));
  EXPECT_EQ("2 work tapes (item 4)",
            countsThatDiffer(counts(3, 2), counts(2, 1)));
  EXPECT_EQ("1 input tape (item 2)",
            countsThatDiffer(counts(2, 1), counts(3, 1)));
  EXPECT_EQ("2 input tapes (item 2) and 0 work tapes (item 4)",
            countsThatDiffer(counts(2, 0), counts(2, 1)));
}

}  // namespace
