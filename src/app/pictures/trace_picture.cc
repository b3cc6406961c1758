#include "app/pictures/trace_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/draw/colours.h"
#include "app/draw/escaped_bytes.h"
#include "app/draw/svg_document.h"
#include "foundation/text.h"

const char kBlankColour[] = "#eeeeee";
const char kLeftEndColour[] = "#333333";
const char kHeadColour[] = "#ff0000";

namespace {

const double kMargin = 10;
const double kLineHeight = 16;
const double kPanelGap = 16;
const double kSwatch = 12;
// The most characters of a state name at the left edge.
const size_t kMostStateChars = 24;
// Step numbers on the axis stand at least this many pixels apart.
const double kTickSpacing = 24;

// The symbols of the picture in order of first appearance, row by row.
std::vector<unsigned char> symbolsOf(const Trace& trace) {
  std::array<bool, 256> seen{};
  std::vector<unsigned char> symbols;
  for (const TraceRow& row : trace.rows) {
    for (const std::string& cells : row.cells) {
      for (char c : cells) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (seen[byte]) continue;
        seen[byte] = true;
        symbols.push_back(byte);
      }
    }
  }
  return symbols;
}

// The colour of every symbol of the picture.
std::array<std::string, 256> coloursOf(
    const std::vector<unsigned char>& symbols) {
  std::array<std::string, 256> colours;
  int others = 0;
  for (unsigned char s : symbols) {
    colours[s] = s == '^'   ? kBlankColour
                 : s == '#' ? kLeftEndColour
                            : distinctColour(others++);
  }
  return colours;
}

std::string legendLabel(unsigned char symbol) {
  std::string escaped = escapedBytes(reinterpret_cast<const char*>(&symbol), 1);
  if (symbol == '^') return escaped + " blank";
  if (symbol == '#') return escaped + " left end";
  return escaped;
}

double textWidth(const std::string& text) {
  return static_cast<double>(text.size()) * kCharWidth;
}

std::string tapeHeading(const Trace& trace, size_t i) {
  return "tape " + std::to_string(i) +
         (trace.tapes[i].input ? " (input)" : " (work)");
}

// The second heading line of a panel that shows part of a long tape.
std::string tapePart(const TraceTape& tape) {
  if (tape.drawnCells == tape.longest && tape.cellsPerColumn == 1) return "";
  std::string part = "cells 0-" + std::to_string(tape.drawnCells - 1) + " of " +
                     std::to_string(tape.longest);
  if (tape.cellsPerColumn > 1) {
    part += ", 1 column = " + std::to_string(tape.cellsPerColumn) + " cells";
  }
  return part;
}

// Where everything stands, in pixels.
struct Layout {
  int cellWidth = kCellSize;
  int cellHeight = kCellSize;
  double axisRight = 0;  // the step numbers end here
  double stateX = 0;     // the state names begin here
  std::vector<double> panelX;
  double right = 0;     // the panels' right edge
  double headingY = 0;  // the tapes' headings
  double labelY = 0;    // the axis labels and the shown parts of tapes
  double top = 0;       // the first row's top edge
  double width = 0;
  double height = 0;
};

// The side of a cell, in pixels, for `count` cells in `room` pixels.
int cellSide(int64_t count, int64_t room) {
  int64_t side =
      count > 0 ? std::min<int64_t>(kCellSize, room / count) : kCellSize;
  return static_cast<int>(std::max<int64_t>(side, 1));
}

size_t longestStateName(const Trace& trace) {
  size_t longest = 5;  // "state"
  const Text* last = nullptr;
  for (const TraceRow& row : trace.rows) {
    if (row.state == nullptr || row.state == last) continue;
    last = row.state;
    longest = std::max(
        longest, std::min(escapedBytes(*row.state).size(), kMostStateChars));
  }
  return longest;
}

// The x positions: step numbers, state names, then the panels.
void placeColumns(const Trace& trace, Layout& layout) {
  int64_t columns = 0;
  for (const TraceTape& tape : trace.tapes) columns += tape.columns;
  layout.cellWidth = cellSide(columns, kPictureColumns);
  layout.cellHeight =
      cellSide(static_cast<int64_t>(trace.rows.size()), kPictureRows);
  std::string lastStep = std::to_string(trace.steps);
  layout.axisRight =
      kMargin + textWidth(lastStep.size() > 4 ? lastStep : "step");
  layout.stateX = layout.axisRight + 12;
  // Panels stand on whole pixels, so cells do too.
  double x = std::ceil(
      layout.stateX +
      kCharWidth * static_cast<double>(longestStateName(trace)) + kPanelGap);
  for (size_t i = 0; i < trace.tapes.size(); ++i) {
    layout.panelX.push_back(x);
    double width = std::max(
        {static_cast<double>(trace.tapes[i].columns) * layout.cellWidth,
         textWidth(tapeHeading(trace, i)),
         textWidth(tapePart(trace.tapes[i]))});
    layout.right = x + width;
    x = std::ceil(x + width + kPanelGap);
  }
}

std::string samplingNote(const Trace& trace) {
  if (!trace.sampled()) return "";
  return "rows sampled evenly: " + std::to_string(trace.rows.size()) + " of " +
         std::to_string(trace.steps + 1) +
         " configurations shown, about one every " +
         std::to_string((trace.steps + kMostStepsInFull / 2) /
                        kMostStepsInFull) +
         " steps";
}

// One legend entry: a swatch and its label, as drawn.
struct LegendItem {
  std::string colour;  // empty: the head's outline
  std::string label;
  double width() const { return kSwatch + 6 + textWidth(label) + 14; }
};

std::vector<LegendItem> legendItems(
    const std::vector<unsigned char>& symbols,
    const std::array<std::string, 256>& colours) {
  std::vector<LegendItem> items;
  for (unsigned char s : symbols) items.push_back({colours[s], legendLabel(s)});
  items.push_back({"", "head"});
  return items;
}

// Draws the legend from (kMargin, y), wrapping at `limit`; returns the y
// below it.
double drawLegend(SvgDocument& svg, const std::vector<LegendItem>& items,
                  double y, double limit) {
  double x = kMargin;
  for (const LegendItem& item : items) {
    if (x > kMargin && x + item.width() > limit) {
      x = kMargin;
      y += kLineHeight;
    }
    std::string paint = item.colour.empty()
                            ? "fill=\"none\" stroke=\"" +
                                  std::string(kHeadColour) +
                                  "\" stroke-width=\"2\""
                            : "fill=\"" + item.colour + "\" stroke=\"#999999\"";
    svg.rect(x + (item.colour.empty() ? 1 : 0.5),
             y - kSwatch + 2 + (item.colour.empty() ? 1 : 0.5),
             kSwatch - (item.colour.empty() ? 2 : 1),
             kSwatch - (item.colour.empty() ? 2 : 1),
             paint + " class=\"swatch\"");
    svg.text(x + kSwatch + 6, y, item.label);
    x += item.width();
  }
  return y + kLineHeight;
}

// A round interval between the step numbers: 1, 2 or 5 times a power of
// ten, the least that keeps them kTickSpacing pixels apart.
int64_t tickInterval(const Trace& trace, int cell) {
  double rows = static_cast<double>(trace.rows.size() - 1);
  double pixelsPerStep =
      trace.steps > 0 ? rows * cell / static_cast<double>(trace.steps) : cell;
  for (int64_t power = 1;; power *= 10) {
    for (int64_t m : {1, 2, 5}) {
      if (static_cast<double>(power * m) * pixelsPerStep >= kTickSpacing ||
          power * m >= trace.steps) {
        return power * m;
      }
    }
  }
}

// The middle of the row that shows step t, in pixels.
double stepY(const Trace& trace, const Layout& layout, int64_t t) {
  double rows = static_cast<double>(trace.rows.size() - 1);
  double row = trace.steps > 0 ? static_cast<double>(t) * rows /
                                     static_cast<double>(trace.steps)
                               : 0;
  return layout.top + (row + 0.5) * layout.cellHeight;
}

void drawStepAxis(SvgDocument& svg, const Trace& trace, const Layout& layout) {
  svg.text(layout.axisRight, layout.labelY, "step",
           "text-anchor=\"end\" fill=\"#555555\"");
  int64_t interval = tickInterval(trace, layout.cellHeight);
  for (int64_t t = 0; t <= trace.steps; t += interval) {
    double y = stepY(trace, layout, t);
    svg.text(layout.axisRight, y + 4, std::to_string(t), "text-anchor=\"end\"");
    svg.line(layout.axisRight + 2, y, layout.axisRight + 7, y,
             "stroke=\"#555555\"");
    if (t > INT64_MAX - interval) break;
  }
}

void drawStateNames(SvgDocument& svg, const Trace& trace,
                    const Layout& layout) {
  svg.text(layout.stateX, layout.labelY, "state", "fill=\"#555555\"");
  const Text* last = nullptr;
  double free = layout.top;  // where the next name may begin
  for (size_t r = 0; r < trace.rows.size(); ++r) {
    const Text* state = trace.rows[r].state;
    if (state == nullptr || (last != nullptr && state->equals(*last))) {
      continue;
    }
    last = state;
    double y = layout.top + (static_cast<double>(r) + 0.5) * layout.cellHeight;
    if (y - kFontSize / 2 < free) continue;
    svg.text(layout.stateX, y + 4,
             escapedCut(escapedBytes(*state), kMostStateChars));
    free = y + kFontSize / 2;
  }
}

// A rectangle of one symbol, in cells, as a subpath.
void addRectangle(std::string& d, int32_t x, size_t y, int32_t width,
                  size_t height) {
  d += "M" + std::to_string(x) + " " + std::to_string(y) + "h" +
       std::to_string(width) + "v" + std::to_string(height) + "h-" +
       std::to_string(width) + "z";
}

// The cells of tape i: per symbol one path of rectangles, each a run of
// equal cells that stays the same over consecutive rows.
std::array<std::string, 256> cellPaths(const Trace& trace, size_t i) {
  struct Run {
    int32_t begin;
    int32_t end;
    unsigned char symbol;
    size_t top;
  };
  std::array<std::string, 256> paths;
  std::vector<Run> open;
  std::vector<Run> next;
  auto close = [&paths](const Run& run, size_t bottom) {
    addRectangle(paths[run.symbol], run.begin, run.top, run.end - run.begin,
                 bottom - run.top);
  };
  for (size_t r = 0; r <= trace.rows.size(); ++r) {
    next.clear();
    size_t j = 0;
    if (r < trace.rows.size()) {
      const std::string& cells = trace.rows[r].cells[i];
      int32_t n = static_cast<int32_t>(cells.size());
      for (int32_t begin = 0, end = 0; begin < n; begin = end) {
        unsigned char symbol = static_cast<unsigned char>(cells[begin]);
        for (end = begin + 1; end < n && cells[end] == cells[begin];) ++end;
        while (j < open.size() && open[j].begin < begin) close(open[j++], r);
        if (j < open.size() && open[j].begin == begin && open[j].end == end &&
            open[j].symbol == symbol) {
          next.push_back(open[j++]);
        } else {
          next.push_back(Run{begin, end, symbol, r});
        }
      }
    }
    while (j < open.size()) close(open[j++], r);
    open.swap(next);
  }
  return paths;
}

// Whether a cell is large enough for the head's outline, two pixels wide
// inside it; a smaller one is filled.
bool outlined(const Layout& layout) {
  return layout.cellWidth >= 6 && layout.cellHeight >= 6;
}

// The head's cell of every row, in pixels from the panel's corner.
std::string headPath(const Trace& trace, size_t i, const Layout& layout) {
  int inset = outlined(layout) ? 1 : 0;
  std::string box = "h" + std::to_string(layout.cellWidth - 2 * inset) + "v" +
                    std::to_string(layout.cellHeight - 2 * inset) + "h-" +
                    std::to_string(layout.cellWidth - 2 * inset) + "z";
  std::string d;
  for (size_t r = 0; r < trace.rows.size(); ++r) {
    int64_t x =
        static_cast<int64_t>(trace.rows[r].headColumn[i]) * layout.cellWidth;
    int64_t y = static_cast<int64_t>(r) * layout.cellHeight;
    d +=
        "M" + std::to_string(x + inset) + " " + std::to_string(y + inset) + box;
  }
  return d;
}

void drawPanel(SvgDocument& svg, const Trace& trace, const Layout& layout,
               size_t i, const std::vector<unsigned char>& symbols,
               const std::array<std::string, 256>& colours) {
  double x = layout.panelX[i];
  std::string part = tapePart(trace.tapes[i]);
  svg.text(x, layout.headingY, tapeHeading(trace, i));
  if (!part.empty()) svg.text(x, layout.labelY, part, "fill=\"#555555\"");
  std::string corner = svgNumber(x) + " " + svgNumber(layout.top);
  svg.openGroup("id=\"tape" + std::to_string(i) + "\" transform=\"translate(" +
                corner + ") scale(" + std::to_string(layout.cellWidth) + " " +
                std::to_string(layout.cellHeight) +
                ")\" shape-rendering=\"crispEdges\"");
  std::array<std::string, 256> paths = cellPaths(trace, i);
  for (unsigned char s : symbols) {
    if (!paths[s].empty()) svg.path(paths[s], "fill=\"" + colours[s] + "\"");
  }
  svg.closeGroup();
  std::string paint =
      outlined(layout) ? "fill=\"none\" stroke=\"" + std::string(kHeadColour) +
                             "\" stroke-width=\"2\""
                       : "fill=\"" + std::string(kHeadColour) + "\"";
  svg.openGroup("id=\"head" + std::to_string(i) + "\" transform=\"translate(" +
                corner + ")\" shape-rendering=\"crispEdges\"");
  svg.path(headPath(trace, i, layout), paint);
  svg.closeGroup();
}

}  // namespace

std::string tracePicture(const Trace& trace, const std::string& title) {
  SvgDocument svg;
  Layout layout;
  placeColumns(trace, layout);
  double y = kMargin + kFontSize;
  svg.text(kMargin, y, title, "font-weight=\"bold\"");
  std::string note = samplingNote(trace);
  if (!note.empty()) {
    y += kLineHeight;
    svg.text(kMargin, y, note);
  }
  std::vector<unsigned char> symbols = symbolsOf(trace);
  std::array<std::string, 256> colours = coloursOf(symbols);
  double limit = std::max(layout.right, 600.0);
  y = drawLegend(svg, legendItems(symbols, colours), y + kLineHeight + 4,
                 limit);
  bool parts = false;
  for (const TraceTape& tape : trace.tapes) {
    parts = parts || !tapePart(tape).empty();
  }
  layout.headingY = y + 6;
  layout.labelY = layout.headingY + (parts ? kLineHeight : 0);
  layout.top = std::ceil(layout.labelY + 8);
  drawStepAxis(svg, trace, layout);
  drawStateNames(svg, trace, layout);
  for (size_t i = 0; i < trace.tapes.size(); ++i) {
    drawPanel(svg, trace, layout, i, symbols, colours);
  }
  layout.height = layout.top +
                  static_cast<double>(trace.rows.size()) * layout.cellHeight +
                  kMargin;
  layout.width = std::max({layout.right, limit, textWidth(title) + kMargin,
                           textWidth(note) + kMargin}) +
                 kMargin;
  return svg.finish(layout.width, layout.height, title);
}
