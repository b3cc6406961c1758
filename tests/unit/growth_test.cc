// How the cost grows: the rows by input length, and the estimate from the
// largest lengths (a fixed cost taken off, exponential growth told apart).
#include "app/batch/growth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/batch/batch_report.h"
#include "platform/platform.h"

namespace {

GrowthFit fitOf(int64_t from, int64_t to,
                const std::function<double(double)>& cost) {
  std::vector<int64_t> lengths;
  std::vector<double> measures;
  for (int64_t n = from; n <= to; ++n) {
    lengths.push_back(n);
    measures.push_back(cost(static_cast<double>(n)));
  }
  return fitGrowth(lengths, measures);
}

TEST(GrowthTest, Exponents) {
  struct Row {
    const char* name;
    int64_t from;
    int64_t to;
    std::function<double(double)> cost;
    double exponent;
  };
  for (const Row& row : std::vector<Row>{
           {"linear with a fixed cost", 0, 12,
            [](double n) { return 2 * n + 5; }, 1.0},
           // Their slopes are lowered by the lower terms (1.8 for n^2 +
           // 3n at 8 to 16); the differences say the degree.
           {"quadratic", 0, 16, [](double n) { return n * n + 3 * n + 2; },
            2.0},
           {"cubic", 0, 30, [](double n) { return n * n * n + 9 * n * n; },
            3.0},
           // Steps of a parity that alternate: no constant differences.
           {"zigzag", 0, 16,
            [](double n) { return 3 * n + 6 + 2 * (static_cast<int>(n) % 2); },
            0.99},
           {"n log n", 1, 64, [](double n) { return n * std::log2(n); }, 1.25},
           // Without a row for n = 0 nothing is taken off.
           {"no empty input", 1, 12, [](double n) { return 2 * n; }, 1.0},
       }) {
    GrowthFit fit = fitOf(row.from, row.to, row.cost);
    EXPECT_EQ(GrowthKind::kPower, fit.kind) << row.name;
    EXPECT_NEAR(row.exponent, fit.exponent, 0.03) << row.name;
    EXPECT_EQ(row.to, fit.to);
    EXPECT_EQ((row.to + 1) / 2, fit.from) << row.name;
  }
}

TEST(GrowthTest, ExponentialAndConstant) {
  GrowthFit fit = fitOf(0, 12, [](double n) { return 3 * std::pow(2, n) + 9; });
  EXPECT_EQ(GrowthKind::kExponential, fit.kind);
  EXPECT_NEAR(2.0, fit.factor, 0.01);
  // A high power is not exponential: its ratios fall as n grows.
  EXPECT_EQ(GrowthKind::kPower,
            fitOf(1, 16, [](double n) { return std::pow(n, 6); }).kind);
  EXPECT_EQ(GrowthKind::kConstant, fitOf(0, 9, [](double) { return 7; }).kind);
  // Fewer than three lengths from 1 up.
  EXPECT_EQ(GrowthKind::kTooFewLengths,
            fitOf(0, 2, [](double n) { return n; }).kind);
  // Three lengths are enough, taken from the largest.
  GrowthFit three = fitGrowth({0, 1, 2, 8}, {1, 2, 3, 9});
  EXPECT_EQ(GrowthKind::kPower, three.kind);
  EXPECT_EQ(1, three.from);
}

TEST(GrowthTest, RowsByLength) {
  Growth growth;
  growth.add(2, 10, 3, {"#ab"});
  growth.add(0, 4, 1, {"#"});
  growth.add(2, 12, 2, {"#ba"});
  growth.add(2, 12, 5, {"#bb"});
  growth.add(1, 7, 2, {"#a", "#"});
  ASSERT_EQ(3u, growth.rows().size());
  const GrowthRow& two = growth.rows()[2];
  EXPECT_EQ(2, two.length);
  EXPECT_EQ(3, two.inputs);
  EXPECT_EQ(12, two.mostSteps);
  EXPECT_EQ(5, two.mostCells);
  EXPECT_EQ(std::vector<std::string>{"#ba"}, two.mostStepsInput);
  EXPECT_EQ(0, growth.rows()[0].length);
  EXPECT_EQ(1, inputLength({"#a", "#"}));
}

// The report keeps every directory's table as data, in order, for a caller
// that draws it; a task that did not load has an empty one.
TEST(GrowthTest, ReportKeepsEachDirectorysTable) {
  platform::startCapture(false, 80, 24);
  BatchSettings settings;
  settings.growth = true;
  BatchPlan plan;
  plan.casesFile.cases.resize(4);  // bob's count as failed
  for (const char* name : {"alice", "bob"}) {
    plan.directories.emplace_back(new BatchDirectory());
    plan.directories.back()->name = name;
  }
  plan.directories[1]->failure = Failure("owibka", Printout());
  BatchReport report(settings, plan);
  report.beginDirectory(*plan.directories[0]);
  for (const char* input : {"#", "#a", "#ab", "#abc"}) {
    Case c;
    c.inputs.add(input);
    CaseResult result;
    result.passed = true;
    result.run.steps = 2 * inputLength({input}) + 1;
    result.run.space = inputLength({input}) + 1;
    report.add(c, result);
  }
  report.endDirectory();
  report.beginDirectory(*plan.directories[1]);
  report.endDirectory();
  EXPECT_EQ(1, report.finish());
  platform::takeCaptured();
  const std::vector<Growth>& growths = report.growths();
  ASSERT_EQ(2u, growths.size());
  ASSERT_EQ(4u, growths[0].rows().size());
  EXPECT_EQ(3, growths[0].rows()[3].length);
  EXPECT_EQ(7, growths[0].rows()[3].mostSteps);
  EXPECT_EQ(4, growths[0].rows()[3].mostCells);
  GrowthFit steps = growths[0].fit(GrowthMeasure::kSteps);
  EXPECT_EQ(GrowthKind::kPower, steps.kind);
  EXPECT_NEAR(1.0, steps.exponent, 0.01);
  EXPECT_TRUE(growths[1].rows().empty());
}

}  // namespace
