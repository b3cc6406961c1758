#include "app/debug/debug_view.h"

#include <string>

#include "console/display.h"
#include "platform/platform.h"

namespace {

struct Window {
  int32_t columns;  // 0 in plain mode
  int32_t rows;
};

Window window() {
  int16_t columns;
  int16_t rows;
  platform::windowSize(&columns, &rows);
  return Window{columns, rows};
}

// A line's bytes without the line feed it may end with.
size_t shownSize(const Printout& line) {
  size_t size = line.size();
  if (size > 0 && line.bytes().back() == '\n') --size;
  return size;
}

// The rows a line takes in the window: it wraps at the window's width.
int32_t rowsOf(const Printout& line, const Window& window) {
  int32_t size = static_cast<int32_t>(shownSize(line));
  if (window.columns <= 0 || size == 0) return 1;
  return (size + window.columns - 1) / window.columns;
}

// Every row above the lines, blank, before the step view is drawn over
// them: the model of the screen sends only what changes.
void blankRows(int32_t rows, ConsoleSurface& console) {
  console.setColors(kBrightWhite, kBlack);
  for (int32_t row = 0; row < rows; ++row) {
    console.setCursor(0, row);
    console.padLine();
  }
}

void drawLines(const std::vector<Printout>& lines, const Window& window,
               int32_t row, ConsoleSurface& console) {
  for (const Printout& line : lines) {
    console.setCursor(0, row);
    line.print(shownSize(line));
    console.padLine();
    row += rowsOf(line, window);
  }
}

// On the last row, in black on grey, up to one column short of the
// window's width.
void drawStatus(const Printout& status, const Window& window,
                ConsoleSurface& console) {
  console.setColors(kBlack, kWhite);
  console.setCursor(0, window.rows - 1);
  if (window.columns <= 0) {
    status.print();
  } else {
    size_t room = statusColumns();
    status.print(room);
    if (status.size() < room) {
      platform::write(std::string(room - status.size(), ' ').c_str());
    }
  }
  console.setColors(kBrightWhite, kBlack);
}

}  // namespace

void followWindow(ConsoleSurface& console) {
  if (platform::windowChanged()) console.clearScreen();
}

size_t statusColumns() {
  Window now = window();
  return now.columns > 1 ? static_cast<size_t>(now.columns - 1) : 0;
}

void drawDebugView(const StateTable& table, const RunState& run, int32_t rule,
                   const std::vector<Printout>& lines, const Printout& status,
                   ConsoleSurface& console) {
  followWindow(console);
  Window now = window();
  int32_t lineRows = 0;
  for (const Printout& line : lines) lineRows += rowsOf(line, now);
  int32_t top = now.rows - 1 - lineRows;  // where the lines begin
  if (top < 0) top = 0;
  if (now.columns > 0) blankRows(top, console);
  platform::limitViewRows(static_cast<int16_t>(top));
  const Transition* taken = nullptr;
  if (rule >= 0) taken = table.groups[run.groupIndex]->transitions[rule];
  static const Text kNoName;
  drawStepRows(run.stateName != nullptr ? *run.stateName : kNoName, taken,
               run.tapes, console);
  platform::limitViewRows(static_cast<int16_t>(now.rows - 1));
  drawLines(lines, now, top, console);
  platform::limitViewRows(INT16_MAX);
  drawStatus(status, now, console);
  platform::endView();
}
