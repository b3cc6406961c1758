// The growth table as a plot: its series are the table's rows, and the
// legend words each estimate with the table's figures.
#include "app/batch/growth_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GrowthPictureTest, SeriesAreTheRowsOfTheTable) {
  Growth growth;
  // Of two runs of one length, the most steps and the most cells, each
  // from whichever run had it.
  growth.add(2, 9, 4, {"#ab"});
  growth.add(2, 7, 6, {"#ba"});
  for (int64_t n = 0; n <= 6; n += 3) {
    growth.add(n, n * n + 1, n + 2, {"#"});
  }
  GrowthPlot plot = growthPlotOf(growth, "tasks/a\001b");
  EXPECT_EQ("tasks/a\\x01b: steps and cells by input length", plot.title);
  ASSERT_EQ(2u, plot.series.size());
  const std::vector<GrowthRow>& rows = growth.rows();
  for (size_t s = 0; s < 2; ++s) {
    const PlotSeries& series = plot.series[s];
    EXPECT_EQ(s == 0 ? "most steps" : "most cells", series.name);
    EXPECT_EQ(fitWords(growth.fit(s == 0 ? GrowthMeasure::kSteps
                                         : GrowthMeasure::kCells)),
              series.fit);
    ASSERT_EQ(rows.size(), series.points.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].length, series.points[i].n);
      EXPECT_EQ(s == 0 ? rows[i].mostSteps : rows[i].mostCells,
                series.points[i].value);
    }
  }
  EXPECT_EQ(9, plot.series[0].points[1].value);
  EXPECT_EQ(6, plot.series[1].points[1].value);
  // The current directory is not named.
  EXPECT_EQ("steps and cells by input length", growthPlotOf(growth, ".").title);
}

TEST(GrowthPictureTest, FitWords) {
  struct Row {
    GrowthKind kind;
    double exponent;
    double factor;
    const char* words;
  };
  for (const Row& row : std::vector<Row>{
           {GrowthKind::kPower, 1.96, 0, "about n^2.0 (n = 6 to 12)"},
           {GrowthKind::kPower, 0.5, 0, "about n^0.5 (n = 6 to 12)"},
           {GrowthKind::kExponential, 0, 2.04,
            "about 2.0 times per letter (n = 6 to 12)"},
           {GrowthKind::kConstant, 0, 0, "the same (n = 6 to 12)"},
           {GrowthKind::kTooFewLengths, 0, 0,
            "too few lengths for an estimate"}}) {
    GrowthFit fit;
    fit.kind = row.kind;
    fit.exponent = row.exponent;
    fit.factor = row.factor;
    fit.from = 6;
    fit.to = 12;
    EXPECT_EQ(row.words, fitWords(fit));
  }
}

}  // namespace
