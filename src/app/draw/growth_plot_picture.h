// The picture of a growth plot: the cost of a machine, measures (steps,
// cells) against the input length n, drawn as an SVG document. Its input is
// plain: per measure its name, the points (n, value) and what the growth
// estimate says about it (the fitted exponent), which the legend shows beside
// the name.
//
// An axis is logarithmic when its values span more than two orders of
// magnitude (the largest above 100 times the smallest positive one), else
// linear from 0. A point that a logarithmic axis cannot place (n or value
// 0) is left out, and the picture says how many were. Ticks stand at 1, 2
// or 5 times a power of ten on a linear axis, at the powers of ten (and 2
// and 5 times them when there are few) on a logarithmic one; each axis is
// labelled with its name and, when logarithmic, says so.
#ifndef MULTITAPE_APP_DRAW_GROWTH_PLOT_PICTURE_H_
#define MULTITAPE_APP_DRAW_GROWTH_PLOT_PICTURE_H_

#include <string>
#include <vector>

struct PlotPoint {
  double n = 0;
  double value = 0;
};

struct PlotSeries {
  std::string name;  // "steps"
  // The legend's words on its growth, e.g. "about n^2.0"; empty: none.
  std::string fit;
  std::vector<PlotPoint> points;  // in order of n
};

struct GrowthPlot {
  std::string title;
  std::string xName = "input length n";
  std::string yName;  // e.g. "steps, cells"
  std::vector<PlotSeries> series;
};

// Plot area in pixels, inside the margins for ticks, labels and title.
constexpr double kPlotWidth = 640;
constexpr double kPlotHeight = 400;

// The SVG document of the plot. Texts are taken as they are (the caller
// gives ASCII) and escaped for XML.
std::string growthPlotPicture(const GrowthPlot& plot);

// Whether values from `low` to `high` (both above 0) are drawn on a
// logarithmic axis: they span more than two orders of magnitude.
bool logarithmicAxis(double low, double high);

#endif  // MULTITAPE_APP_DRAW_GROWTH_PLOT_PICTURE_H_
