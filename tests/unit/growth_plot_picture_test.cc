#include "app/draw/growth_plot_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// The points drawn for the series of index `series`: circles for the
// first, squares for the second, as the picture's pixels.
Points pointsOf(const std::string& svg, int series) {
  Points points;
  std::regex mark(series == 0
                      ? "<circle cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"4\" "
                        "[^>]*class=\"point\"/>"
                      : "<rect x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"7\" "
                        "height=\"7\" [^>]*class=\"point\"/>");
  double offset = series == 0 ? 0 : 3.5;
  for (std::sregex_iterator it(svg.begin(), svg.end(), mark), end; it != end;
       ++it) {
    points.push_back(
        {std::stod((*it)[1]) + offset, std::stod((*it)[2]) + offset});
  }
  return points;
}

std::vector<std::string> ticksOf(const std::string& svg, const char* axis) {
  std::vector<std::string> ticks;
  std::regex tick(std::string("class=\"") + axis + "-tick\">([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), tick), end; it != end;
       ++it) {
    ticks.push_back((*it)[1]);
  }
  return ticks;
}

// Whether the points lie on one straight line (within a pixel's rounding).
void expectOnALine(const Points& points) {
  ASSERT_GE(points.size(), 3u);
  const auto& a = points.front();
  const auto& b = points.back();
  double length = std::hypot(b.first - a.first, b.second - a.second);
  for (const auto& p : points) {
    double cross = (b.first - a.first) * (p.second - a.second) -
                   (b.second - a.second) * (p.first - a.first);
    EXPECT_NEAR(0, cross / length, 0.01) << p.first << "," << p.second;
  }
}

PlotSeries seriesOf(const std::string& name, const std::string& fit,
                    const Points& points) {
  PlotSeries series;
  series.name = name;
  series.fit = fit;
  for (const auto& p : points) series.points.push_back({p.first, p.second});
  return series;
}

GrowthPlot plotOf(std::vector<PlotSeries> series) {
  GrowthPlot plot;
  plot.title = "growth";
  plot.yName = "steps, cells";
  plot.series = std::move(series);
  return plot;
}

TEST(GrowthPlotTest, LogAxesPastTwoOrdersOfMagnitude) {
  EXPECT_FALSE(logarithmicAxis(1, 100));
  EXPECT_TRUE(logarithmicAxis(1, 101));
  EXPECT_TRUE(logarithmicAxis(0.5, 51));
}

// n^2 and n from 1 to 1024 on log-log axes: straight lines, the steps'
// twice as steep; ticks at the powers of ten.
TEST(GrowthPlotTest, PowersAreStraightOnLogLogAxes) {
  Points square, linear;
  for (double n = 1; n <= 1024; n *= 2) {
    square.push_back({n, n * n});
    linear.push_back({n, n});
  }
  std::string svg =
      growthPlotPicture(plotOf({seriesOf("steps", "about n^2.0", square),
                                seriesOf("cells", "about n^1.0", linear)}));
  Points steps = pointsOf(svg, 0);
  Points cells = pointsOf(svg, 1);
  ASSERT_EQ(11u, steps.size());
  ASSERT_EQ(11u, cells.size());
  expectOnALine(steps);
  expectOnALine(cells);
  double stepsRise = steps.front().second - steps.back().second;
  double cellsRise = cells.front().second - cells.back().second;
  EXPECT_NEAR(2, stepsRise / cellsRise, 1e-3);
  EXPECT_EQ((std::vector<std::string>{"1", "10", "100", "1000", "10000"}),
            ticksOf(svg, "x"));
  EXPECT_EQ((std::vector<std::string>{"1", "10", "100", "1000", "10000", "1e5",
                                      "1e6", "1e7"}),
            ticksOf(svg, "y"));
  EXPECT_NE(std::string::npos, svg.find(">input length n (log scale)<"));
  EXPECT_NE(std::string::npos, svg.find(">steps, cells (log scale)<"));
  EXPECT_NE(std::string::npos, svg.find(">steps: about n^2.0</text>"));
  EXPECT_NE(std::string::npos, svg.find(">cells: about n^1.0</text>"));
}

// Values within two orders of magnitude: linear axes from 0, ticks at
// round steps, points placed in proportion.
TEST(GrowthPlotTest, NarrowRangesAreLinear) {
  Points steps;
  for (double n = 1; n <= 10; ++n) steps.push_back({n, 3 * n + 1});
  std::string svg = growthPlotPicture(plotOf({seriesOf("steps", "", steps)}));
  EXPECT_EQ((std::vector<std::string>{"0", "2", "4", "6", "8", "10"}),
            ticksOf(svg, "x"));
  EXPECT_EQ((std::vector<std::string>{"0", "10", "20", "30", "40"}),
            ticksOf(svg, "y"));
  Points drawn = pointsOf(svg, 0);
  ASSERT_EQ(10u, drawn.size());
  expectOnALine(drawn);
  // x in proportion to n, from the plot's left edge (n = 0).
  double perN = drawn[1].first - drawn[0].first;
  EXPECT_NEAR(drawn[0].first - perN, drawn[9].first - 10 * perN, 1e-2);
  EXPECT_NE(std::string::npos, svg.find(">input length n<"));
  EXPECT_NE(std::string::npos, svg.find(">steps</text>"));
}

// 2^n: a straight line with n linear and the values logarithmic.
TEST(GrowthPlotTest, ExponentialIsStraightOnALogValueAxis) {
  Points steps;
  for (double n = 1; n <= 20; ++n) steps.push_back({n, std::pow(2.0, n)});
  std::string svg =
      growthPlotPicture(plotOf({seriesOf("steps", "exponentially", steps)}));
  expectOnALine(pointsOf(svg, 0));
  EXPECT_NE(std::string::npos, svg.find(">input length n<"));
  EXPECT_NE(std::string::npos, svg.find(">steps, cells (log scale)<"));
}

// n = 0 and a value of 0 have no place on a logarithmic axis: left out,
// and the picture says how many.
TEST(GrowthPlotTest, ZerosAreLeftOutOfLogAxes) {
  Points steps = {{0, 1}, {1, 0}, {2, 4}, {10, 100}, {1000, 1e6}};
  std::string svg = growthPlotPicture(plotOf({seriesOf("steps", "", steps)}));
  EXPECT_EQ(3u, pointsOf(svg, 0).size());
  EXPECT_NE(std::string::npos,
            svg.find(">2 points with 0 not shown on the log scale</text>"));
  // On linear axes every point is drawn.
  std::string linear = growthPlotPicture(
      plotOf({seriesOf("steps", "", {{0, 0}, {1, 3}, {2, 5}})}));
  EXPECT_EQ(3u, pointsOf(linear, 0).size());
  EXPECT_EQ(std::string::npos, linear.find("not shown"));
}

TEST(GrowthPlotTest, TextsAreEscaped) {
  GrowthPlot plot = plotOf({seriesOf("a<b", "n^1 & more", {{1, 1}, {2, 2}})});
  plot.title = "\"t\" <&>";
  std::string svg = growthPlotPicture(plot);
  EXPECT_NE(std::string::npos, svg.find(">&quot;t&quot; &lt;&amp;&gt;</text>"));
  EXPECT_NE(std::string::npos, svg.find(">a&lt;b: n^1 &amp; more</text>"));
}

}  // namespace
