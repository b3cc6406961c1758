/*
 * Builds the data of the growth plot from a Growth. There are two series, most steps and most
 * cells, each with one point per row and with its estimate put into words by fitWords for the
 * legend. The directory's name goes into the title escaped and cut, unless it is ".".
 */
#include "app/batch/growth_plot.h"

#include <cstdio>
#include <vector>

#include "app/draw/escaped_bytes.h"

namespace {

// The most characters of the directory's name in the title, which fits the
// plot's width then.
const size_t kMostDirectoryCharacters = 48;

std::string oneDecimal(double value) {
  char text[32];
  // %.1f rounds to one decimal, so an exponent of 2.04 reads "2.0".
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

PlotSeries seriesOf(const Growth& growth, GrowthMeasure measure) {
  bool steps = measure == GrowthMeasure::kSteps;
  PlotSeries series;
  series.name = steps ? "most steps" : "most cells";
  series.fit = fitWords(growth.fit(measure));
  // Every row becomes a point, length 0 included, although the estimate leaves lengths below 1
  // out.
  for (const GrowthRow& row : growth.rows()) {
    double value = static_cast<double>(steps ? row.mostSteps : row.mostCells);
    series.points.push_back(PlotPoint{static_cast<double>(row.length), value});
  }
  return series;
}

}  // namespace

std::string fitWords(const GrowthFit& fit) {
  std::string range = " (n = " + std::to_string(fit.from) + " to " +
                      std::to_string(fit.to) + ")";
  switch (fit.kind) {
    case GrowthKind::kTooFewLengths:
      return "too few lengths for an estimate";
    case GrowthKind::kConstant:
      return "the same" + range;
    case GrowthKind::kPower:
      return "about n^" + oneDecimal(fit.exponent) + range;
    case GrowthKind::kExponential:
      return "about " + oneDecimal(fit.factor) + " times per letter" + range;
  }
  // Reached only by a value outside the four kinds.
  return "";
}

GrowthPlot growthPlotOf(const Growth& growth, const std::string& directory) {
  GrowthPlot plot;
  plot.title = "steps and cells by input length";
  if (directory != ".") {
    // The name is escaped before cutting, so escapedCut works on the text as the title shows it.
    std::string escaped =
        escapedBytes(directory.data(), static_cast<int32_t>(directory.size()));
    plot.title =
        escapedCut(escaped, kMostDirectoryCharacters) + ": " + plot.title;
  }
  plot.yName = "most steps, most cells";
  plot.series.push_back(seriesOf(growth, GrowthMeasure::kSteps));
  plot.series.push_back(seriesOf(growth, GrowthMeasure::kCells));
  return plot;
}
