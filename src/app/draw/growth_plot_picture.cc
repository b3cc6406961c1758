/*
 * Draws a growth plot as an SVG document. growthPlotPicture pools every series' n values and
 * measured values to build one x Axis and one y Axis, so all series share the same scale. It then
 * draws the title, the frame with its ticks and axis names, each series as a marked line in the
 * colour of its index, and the legend. An Axis maps values to pixels linearly from 0 or by log10,
 * and points that a log axis cannot place are counted and reported under the plot.
 */
#include "app/draw/growth_plot_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/draw/colours.h"
#include "app/draw/svg_document.h"

namespace {

// The margins surround the kPlotWidth by kPlotHeight area, so the document is 744 by 508 pixels.
const double kLeft = 80;  // room for the y ticks and the y axis name
const double kTop = 44;   // room for the title
const double kRight = 24;
const double kBottom = 64;  // room for the x ticks, the name and a note

// One axis: its values' range, whether logarithmic, and where its ends
// are drawn (in pixels, `from` for low and `to` for high).
struct Axis {
  bool log = false;
  double low = 0;
  double high = 1;
  double from = 0;
  double to = 1;
  std::vector<double> ticks;

  // Whether a value can be placed (a logarithmic axis has no 0).
  bool places(double v) const { return !log || v > 0; }
  // low maps to `from` and high maps to `to`. The y axis is built with `from` at the bottom, so
  // larger values are drawn higher. On a log axis, v must be above 0, which places() checks first.
  double place(double v) const {
    double t = log ? (std::log10(v) - std::log10(low)) /
                         (std::log10(high) - std::log10(low))
                   : (v - low) / (high - low);
    return from + t * (to - from);
  }
};

// The least of 1, 2 and 5 times a power of ten at or above x (x > 0).
double roundStep(double x) {
  // The 1e-9 tolerance lets an exact multiple survive rounding. For x = 37, power is 10, and 10
  // and 20 fall short, so the result is 50.
  double power = std::pow(10.0, std::floor(std::log10(x)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= x * (1 - 1e-9)) return m * power;
  }
  return 10 * power;
}

void linearTicks(Axis& axis, double highest) {
  // This aims at about five steps. For highest = 730, step = roundStep(146) = 200 and high = 800,
  // giving ticks 0, 200, ..., 800. When highest is 0, step is 1 and high becomes 1, so the axis
  // never has zero length.
  double step = roundStep(highest > 0 ? highest / 5 : 1);
  axis.low = 0;
  axis.high = std::ceil(highest / step - 1e-9) * step;
  if (axis.high <= 0) axis.high = step;
  for (int i = 0; i * step <= axis.high * (1 + 1e-9); ++i) {
    axis.ticks.push_back(i * step);
  }
}

void logTicks(Axis& axis, double lowest, double highest) {
  // The axis covers whole decades around the values. For lowest 3 and highest 4000, it runs from
  // 10^0 to 10^4 with a tick at each power. The 2 and 5 multiples are added only when it spans at
  // most two decades.
  int first = static_cast<int>(std::floor(std::log10(lowest) + 1e-9));
  int last = static_cast<int>(std::ceil(std::log10(highest) - 1e-9));
  if (last == first) ++last;
  axis.low = std::pow(10.0, first);
  axis.high = std::pow(10.0, last);
  for (int e = first; e <= last; ++e) {
    double decade = std::pow(10.0, e);
    axis.ticks.push_back(decade);
    if (last - first <= 2 && e < last) {
      axis.ticks.push_back(2 * decade);
      axis.ticks.push_back(5 * decade);
    }
  }
}

// The axis of the values, drawn from `from` to `to`.
Axis axisOf(const std::vector<double>& values, double from, double to) {
  Axis axis;
  axis.from = from;
  axis.to = to;
  double highest = 0;
  // A lowestPositive of 0 means no positive value, so zeros or an empty list give a linear axis.
  double lowestPositive = 0;
  for (double v : values) {
    highest = std::max(highest, v);
    if (v > 0 && (lowestPositive == 0 || v < lowestPositive)) {
      lowestPositive = v;
    }
  }
  axis.log = lowestPositive > 0 && logarithmicAxis(lowestPositive, highest);
  if (axis.log) {
    logTicks(axis, lowestPositive, highest);
  } else {
    linearTicks(axis, highest);
  }
  return axis;
}

// A tick's label: a whole number as it is below 100000, a power of ten
// beyond as 1e7, anything else with three significant digits.
std::string tickLabel(double v) {
  char text[32];
  // For example, 200 gives "200", 0.5 gives "0.5", and 1e7 goes through "%.3g" as "1e+07" and
  // becomes "1e7". The loop keeps at least one exponent digit.
  if (v == std::floor(v) && std::fabs(v) < 1e5) {
    std::snprintf(text, sizeof text, "%.0f", v);
  } else {
    std::snprintf(text, sizeof text, "%.3g", v);
  }
  std::string label = text;
  // "1e+07" as "1e7".
  size_t e = label.find("e+");
  if (e != std::string::npos) {
    size_t digits = e + 2;
    while (digits + 1 < label.size() && label[digits] == '0') ++digits;
    label = label.substr(0, e + 1) + label.substr(digits);
  }
  return label;
}

std::string axisName(const std::string& name, const Axis& axis) {
  return axis.log ? name + " (log scale)" : name;
}

void drawAxes(SvgDocument& svg, const GrowthPlot& plot, const Axis& x,
              const Axis& y) {
  svg.rect(kLeft, kTop, kPlotWidth, kPlotHeight,
           "fill=\"none\" stroke=\"#555555\"");
  for (double t : x.ticks) {
    double at = x.place(t);
    svg.line(at, kTop, at, kTop + kPlotHeight, "stroke=\"#e4e4e4\"");
    svg.line(at, kTop + kPlotHeight, at, kTop + kPlotHeight + 5,
             "stroke=\"#555555\"");
    svg.text(at, kTop + kPlotHeight + 18, tickLabel(t),
             "text-anchor=\"middle\" class=\"x-tick\"");
  }
  for (double t : y.ticks) {
    double at = y.place(t);
    svg.line(kLeft, at, kLeft + kPlotWidth, at, "stroke=\"#e4e4e4\"");
    svg.line(kLeft - 5, at, kLeft, at, "stroke=\"#555555\"");
    svg.text(kLeft - 8, at + 4, tickLabel(t),
             "text-anchor=\"end\" class=\"y-tick\"");
  }
  svg.text(kLeft + kPlotWidth / 2, kTop + kPlotHeight + 38,
           axisName(plot.xName, x), "text-anchor=\"middle\"");
  double middle = kTop + kPlotHeight / 2;
  // The y axis name is rotated by -90 degrees about its own anchor point at x = 18.
  svg.text(18, middle, axisName(plot.yName, y),
           "text-anchor=\"middle\" transform=\"rotate(-90 18 " +
               svgNumber(middle) + ")\"");
}

// Draws a series as a line through its points, each marked; returns how
// many points the axes could not place.
int drawSeries(SvgDocument& svg, const PlotSeries& series,
               const std::string& colour, bool squares, const Axis& x,
               const Axis& y) {
  std::string d;
  int left = 0;
  // Points an axis cannot place are skipped and counted. The path joins the rest in order, so it
  // runs straight past a skipped point.
  for (const PlotPoint& p : series.points) {
    if (!x.places(p.n) || !y.places(p.value)) {
      ++left;
      continue;
    }
    d += (d.empty() ? "M" : "L") + svgNumber(x.place(p.n)) + " " +
         svgNumber(y.place(p.value));
  }
  if (!d.empty()) {
    svg.path(d, "fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"");
  }
  for (const PlotPoint& p : series.points) {
    if (!x.places(p.n) || !y.places(p.value)) continue;
    double px = x.place(p.n);
    double py = y.place(p.value);
    std::string paint = "fill=\"" + colour + "\" class=\"point\"";
    // Odd-indexed series get squares and even-indexed ones circles, as drawLegend also does.
    if (squares) {
      svg.rect(px - 3.5, py - 3.5, 7, 7, paint);
    } else {
      svg.circle(px, py, 4, paint);
    }
  }
  return left;
}

void drawLegend(SvgDocument& svg, const GrowthPlot& plot) {
  size_t longest = 0;
  for (const PlotSeries& series : plot.series) {
    // The box is as wide as the longest label (name, ": ", fit) at kCharWidth per character, plus
    // 48 pixels for the sample line and marker.
    longest = std::max(longest, series.name.size() + 2 + series.fit.size());
  }
  if (!plot.series.empty()) {
    svg.rect(kLeft + 6, kTop + 6, 48 + kCharWidth * longest,
             18 * static_cast<double>(plot.series.size()) + 6,
             "fill=\"#ffffff\" fill-opacity=\"0.9\" stroke=\"#cccccc\"");
  }
  double y = kTop + 20;
  for (size_t i = 0; i < plot.series.size(); ++i) {
    const PlotSeries& series = plot.series[i];
    std::string colour = distinctColour(static_cast<int>(i));
    svg.line(kLeft + 12, y - 4, kLeft + 36, y - 4,
             "stroke=\"" + colour + "\" stroke-width=\"2\"");
    if (i % 2 == 1) {
      svg.rect(kLeft + 20.5, y - 7.5, 7, 7, "fill=\"" + colour + "\"");
    } else {
      svg.circle(kLeft + 24, y - 4, 4, "fill=\"" + colour + "\"");
    }
    std::string label = series.name;
    if (!series.fit.empty()) label += ": " + series.fit;
    svg.text(kLeft + 44, y, label, "class=\"legend\"");
    y += 18;
  }
}

}  // namespace

// For example, 5 and 600 give a log axis, because 600 is above 500.
bool logarithmicAxis(double low, double high) {
  return high > 100 * low;
}

std::string growthPlotPicture(const GrowthPlot& plot) {
  std::vector<double> ns;
  std::vector<double> values;
  for (const PlotSeries& series : plot.series) {
    for (const PlotPoint& p : series.points) {
      ns.push_back(p.n);
      values.push_back(p.value);
    }
  }
  Axis x = axisOf(ns, kLeft, kLeft + kPlotWidth);
  // The y axis runs from the bottom of the plot area up to its top.
  Axis y = axisOf(values, kTop + kPlotHeight, kTop);
  SvgDocument svg;
  svg.text(kLeft, kTop - 16, plot.title, "font-weight=\"bold\"");
  drawAxes(svg, plot, x, y);
  int left = 0;
  for (size_t i = 0; i < plot.series.size(); ++i) {
    left += drawSeries(svg, plot.series[i], distinctColour(static_cast<int>(i)),
                       i % 2 == 1, x, y);
  }
  drawLegend(svg, plot);
  // The count of skipped points appears below the x axis name.
  if (left > 0) {
    svg.text(kLeft, kTop + kPlotHeight + 56,
             std::to_string(left) + (left == 1 ? " point" : " points") +
                 " with 0 not shown on the log scale",
             "fill=\"#555555\"");
  }
  return svg.finish(kLeft + kPlotWidth + kRight, kTop + kPlotHeight + kBottom,
                    plot.title);
}
