#include "app/pictures/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_support.h"

namespace {

// A machine with one work tape that walks right over a growing row of
// x and y (each pass turns them over) and back: it never halts, and its
// steps grow with the square of the row.
const char kBounce[] =
    "s # -> # R r\n"
    "r ^ -> x L l\n"
    "r x -> y R r\n"
    "r y -> x R r\n"
    "l x -> x L l\n"
    "l y -> y L l\n"
    "l # -> # R r\n";

struct Recorded {
  unit::LoadedMachine machine;
  Trace trace;
  StepOutcome end = StepOutcome::kMoved;
};

void record(Recorded& r, const std::vector<std::string>& inputs, int32_t work,
            const std::string& rules, int64_t limit) {
  unit::loadMachine(r.machine, inputs, work, rules);
  r.end = recordTrace(r.machine.table, r.machine.run, limit, &r.trace).outcome;
}

std::string str(const Text* text) {
  return text == nullptr ? "(none)" : unit::str(*text);
}

TEST(TraceTest, EveryConfigurationOfAShortRun) {
  Recorded r;
  record(r, {"#ab"}, 1, unit::copyRules(), 100);
  EXPECT_EQ(StepOutcome::kHalted, r.end);
  EXPECT_EQ(4, r.trace.steps);
  EXPECT_FALSE(r.trace.sampled());
  ASSERT_EQ(2u, r.trace.tapes.size());
  EXPECT_TRUE(r.trace.tapes[0].input);
  EXPECT_FALSE(r.trace.tapes[1].input);
  // The input tape grew to "#ab^^^^" when its head reached its last cell.
  EXPECT_EQ(7, r.trace.tapes[0].columns);
  EXPECT_EQ(1, r.trace.tapes[0].cellsPerColumn);
  const char* states[] = {"q0", "q1", "q1", "q1", "end"};
  const char* work[] = {"#^^^^", "#^^^^", "#a^^^", "#ab^^", "#ab#^"};
  const int heads[] = {0, 1, 2, 3, 3};
  ASSERT_EQ(5u, r.trace.rows.size());
  for (size_t i = 0; i < 5; ++i) {
    const TraceRow& row = r.trace.rows[i];
    EXPECT_EQ(static_cast<int64_t>(i), row.step);
    EXPECT_EQ(states[i], str(row.state));
    // Cells beyond a tape's end show as blanks.
    EXPECT_EQ("#ab^^^^", row.cells[0]) << i;
    EXPECT_EQ(work[i], row.cells[1]) << i;
    EXPECT_EQ(heads[i], row.headColumn[0]) << i;
    EXPECT_EQ(heads[i], row.headColumn[1]) << i;
  }
  // The run is left where it ended, for the output file.
  EXPECT_EQ(4, r.machine.run.steps);
  EXPECT_EQ("#ab#^", unit::str(r.machine.run.tapes[1]->cells));
}

// Past kMostStepsInFull steps, kMostStepsInFull + 1 rows taken evenly: row
// i shows step i * steps / kMostStepsInFull, rounded down; the first and
// the last configuration among them.
TEST(TraceTest, LongRunsAreSampledEvenly) {
  for (int64_t limit : {2000, 2001, 4567, 10000}) {
    Recorded r;
    record(r, {}, 1, kBounce, limit);
    EXPECT_EQ(StepOutcome::kStepLimit, r.end);
    EXPECT_EQ(limit, r.trace.steps);
    EXPECT_EQ(limit > 2000, r.trace.sampled());
    ASSERT_EQ(2001u, r.trace.rows.size()) << limit;
    for (size_t i = 0; i < r.trace.rows.size(); ++i) {
      ASSERT_EQ(static_cast<int64_t>(i) * limit / 2000, r.trace.rows[i].step)
          << limit << " row " << i;
    }
  }
}

// The configuration of a sampled row is the run's at that step: the same
// as an unsampled trace of the same machine shows it.
TEST(TraceTest, SampledRowsAreTheRunsConfigurations) {
  Recorded full;
  record(full, {}, 1, kBounce, 2000);
  Recorded sampled;
  record(sampled, {}, 1, kBounce, 3000);
  int32_t columns = sampled.trace.tapes[0].columns;
  for (const TraceRow& row : sampled.trace.rows) {
    if (row.step > 2000) break;
    const TraceRow& same = full.trace.rows[static_cast<size_t>(row.step)];
    // The sampled run's tape grew longer later: compare what both show.
    EXPECT_EQ(same.cells[0], row.cells[0].substr(0, same.cells[0].size()))
        << row.step;
    EXPECT_EQ(std::string(row.cells[0].size() - same.cells[0].size(), '^'),
              row.cells[0].substr(same.cells[0].size()));
    EXPECT_EQ(same.headColumn[0], row.headColumn[0]);
    EXPECT_EQ(str(same.state), str(row.state));
    EXPECT_EQ(static_cast<size_t>(columns), row.cells[0].size());
  }
}

// A tape of more than kMostColumns cells is shown from its left end to a
// little beyond the farthest cell its head visited; when that is still
// more, a column stands for several cells, the first of them.
TEST(TraceTest, LongTapesShowWhereTheHeadWent) {
  std::string word = "#";
  for (int i = 0; i < 2500; ++i) word += "ab";
  Recorded near;
  record(near, {word}, 0, "s # - - R go\ngo a - - R go\ngo b - - C stop\n",
         100);
  const TraceTape& tape = near.trace.tapes[0];
  EXPECT_EQ(5001, tape.longest);
  EXPECT_EQ(2 + 1 + kMarginCells, tape.drawnCells);
  EXPECT_EQ(1, tape.cellsPerColumn);
  EXPECT_EQ(word.substr(0, 19), near.trace.rows.back().cells[0]);

  Recorded far;
  record(far, {word}, 0,
         "s # - - R go\ngo {ab} - - R go\ngo ^ - - L back\n"
         "back {ab} - - L back\nback # - - C done\n",
         100000);
  const TraceTape& whole = far.trace.tapes[0];
  EXPECT_EQ(5005, whole.longest);  // the blanks the head reached
  EXPECT_EQ(5005, whole.drawnCells);
  EXPECT_EQ(3, whole.cellsPerColumn);
  EXPECT_EQ(1669, whole.columns);
  const TraceRow& first = far.trace.rows.front();
  EXPECT_EQ("#aba", first.cells[0].substr(0, 4));  // cells 0, 3, 6, 9
  for (const TraceRow& row : far.trace.rows) {
    ASSERT_GE(row.headColumn[0], 0);
    ASSERT_LT(row.headColumn[0], whole.columns);
  }
  EXPECT_EQ(5001 / 3, far.trace.rows[1000].headColumn[0]);
}

// A failing step is not a row: the last row is the configuration it
// failed in, as the step view shows it.
TEST(TraceTest, AFailureEndsWithTheLastConfiguration) {
  Recorded r;
  record(r, {"#ax"}, 1, unit::copyRules(), 100);
  EXPECT_EQ(StepOutcome::kNoRule, r.end);
  EXPECT_EQ(2, r.trace.steps);
  ASSERT_EQ(3u, r.trace.rows.size());
  EXPECT_EQ("q1", str(r.trace.rows.back().state));
  EXPECT_EQ(2, r.trace.rows.back().headColumn[0]);
}

TEST(TraceTest, NoRulesOneRow) {
  Recorded r;
  record(r, {"#a"}, 1, "\\ nothing\n", 100);
  EXPECT_EQ(StepOutcome::kHalted, r.end);
  ASSERT_EQ(1u, r.trace.rows.size());
  EXPECT_EQ(nullptr, r.trace.rows[0].state);
  EXPECT_EQ("#a", r.trace.rows[0].cells[0]);
  EXPECT_EQ("#^^^^", r.trace.rows[0].cells[1]);
}

}  // namespace
