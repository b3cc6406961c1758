#include "platform/screen_model.h"

#include <algorithm>
#include <cstring>

#include "platform/ansi.h"
#include "platform/output_buffer.h"

namespace ansi = platform::ansi;

namespace {

// Moves longer than this many rows or cells are made by a placement or a
// cursor step; rewriting cells or line feeds would not be shorter.
const int32_t kLongestWalk = 8;

size_t digits(int32_t n) {
  size_t count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

// The length of ESC [ n <final>, n left out when 1.
size_t stepLength(int32_t n) {
  return n == 1 ? 3 : 3 + digits(n);
}

size_t placementLength(int32_t column, int32_t row) {
  if (column == 0) return row == 0 ? 3 : 3 + digits(row + 1);
  return 4 + digits(row + 1) + digits(column + 1);
}

void sendStep(char direction, int32_t n, OutputBuffer& out) {
  char bytes[ansi::kLongest];
  out.putControl(bytes, ansi::formatCursorStep(
                            direction, static_cast<unsigned>(n), bytes));
}

// The SGR that sets the given colours whatever the terminal shows: the
// reset for its own colours.
size_t formatColoursOf(int colours, char* to) {
  if (colours != ScreenModel::kDefaultColours) {
    return ansi::formatColours(static_cast<uint16_t>(colours), to);
  }
  std::memcpy(to, ansi::kReset, sizeof ansi::kReset - 1);
  return sizeof ansi::kReset - 1;
}

// Appends the SGR that changes the terminal's colours to the given ones.
void sendColours(int colours, OutputBuffer& out, int* current) {
  if (colours == *current) return;
  char bytes[ansi::kLongest];
  size_t n =
      colours == ScreenModel::kDefaultColours || *current < 0
          ? formatColoursOf(colours, bytes)
          : ansi::formatColourChange(static_cast<uint16_t>(*current),
                                     static_cast<uint16_t>(colours), bytes);
  out.putControl(bytes, n);
  *current = colours;
}

}  // namespace

// The bytes of a move: first a way down (or a placement of the cursor
// right on the cell), then a way along the row. Costs count what reaches
// the terminal: the line discipline sends a line feed as two bytes.
struct ScreenModel::Plan {
  enum Down { kNoDown, kPlace, kLineFeeds, kCursorDown };
  enum Along { kNoAlong, kForward, kBack, kToColumn, kRewrite };
  size_t cost = 0;
  Down down = kPlace;
  int32_t rows = 0;
  Along along = kNoAlong;
  int32_t from = 0;           // the column the move along the row starts at
  bool coloursFirst = false;  // rewritten cells take the new colours
};

void ScreenModel::Spans::reset(int32_t width, int32_t height) {
  start.assign(static_cast<size_t>(height), width);
  end.assign(static_cast<size_t>(height), 0);
  firstRow = height;
  lastRow = 0;
}

void ScreenModel::Spans::clear(int32_t width) {
  for (int32_t row = firstRow; row < lastRow; ++row) {
    start[static_cast<size_t>(row)] = width;
    end[static_cast<size_t>(row)] = 0;
  }
  firstRow = static_cast<int32_t>(start.size());
  lastRow = 0;
}

void ScreenModel::Spans::add(int32_t row, int32_t from, int32_t to) {
  size_t r = static_cast<size_t>(row);
  start[r] = std::min(start[r], from);
  end[r] = std::max(end[r], to);
  firstRow = std::min(firstRow, row);
  lastRow = std::max(lastRow, row + 1);
}

bool ScreenModel::resize(int32_t width, int32_t height) {
  bool fits = width > 0 && height > 0 &&
              static_cast<int64_t>(width) * height <= kMostCells;
  width_ = fits ? width : 0;
  height_ = fits ? height : 0;
  size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  shown_.assign(cells, cellOf(' ', kUnknownColours));
  drawn_.assign(cells, cellOf(' ', kUnknownColours));
  anyKnown_ = false;
  drawnSpans_.reset(width_, height_);
  changedSpans_.reset(width_, height_);
  forget();
  return fits;
}

void ScreenModel::forget() {
  if (anyKnown_) {
    std::fill(shown_.begin(), shown_.end(), cellOf(' ', kUnknownColours));
    anyKnown_ = false;
  }
  clearSpans();
  knows_ = false;
  real_.known = false;
  asDrawn_.known = false;
}

void ScreenModel::clearSpans() {
  drawnSpans_.clear(width_);
  changedSpans_.clear(width_);
}

void ScreenModel::placed(int32_t column, int32_t row) {
  asDrawn_ = Cursor{column, row, false, true};
}

// A window that shrank in the middle of a view: that view is not kept.
bool ScreenModel::inside(int32_t column, int32_t row, size_t n) const {
  return n > 0 && row >= 0 && row < height_ && column >= 0 &&
         static_cast<size_t>(width_ - column) >= n;
}

void ScreenModel::draw(int32_t column, int32_t row, const char* shown,
                       size_t n) {
  drawCells(column, row, n, [shown](size_t i) { return shown[i]; });
}

void ScreenModel::drawBlanks(int32_t column, int32_t row, size_t n) {
  drawCells(column, row, n, [](size_t) { return ' '; });
}

// The cells take the pen's colours; those that differ from what the
// terminal shows are the ones to send.
template <typename CharOf>
void ScreenModel::drawCells(int32_t column, int32_t row, size_t n,
                            CharOf charAt) {
  if (!inside(column, row, n)) return;
  size_t first = at(column, row);
  uint32_t* now = &drawn_[first];
  const uint32_t* was = &shown_[first];
  uint32_t pen = cellOf('\0', pen_);
  for (size_t i = 0; i < n; ++i) {
    now[i] = pen | static_cast<uint8_t>(charAt(i));
  }
  int32_t end = column + static_cast<int32_t>(n);
  drawnSpans_.add(row, column, end);
  asDrawn_ = end == width_ ? Cursor{width_ - 1, row, true, true}
                           : Cursor{end, row, false, true};
  if (std::memcmp(now, was, n * sizeof *now) == 0) return;
  size_t from = 0;
  while (now[from] == was[from]) ++from;
  size_t to = n;
  while (now[to - 1] == was[to - 1]) --to;
  changedSpans_.add(row, column + static_cast<int32_t>(from),
                    column + static_cast<int32_t>(to));
}

void ScreenModel::keepDrawn() {
  for (int32_t row = drawnSpans_.firstRow; row < drawnSpans_.lastRow; ++row) {
    int32_t start = drawnSpans_.start[static_cast<size_t>(row)];
    int32_t end = drawnSpans_.end[static_cast<size_t>(row)];
    if (start >= end) continue;
    size_t first = at(start, row);
    std::memcpy(&shown_[first], &drawn_[first],
                static_cast<size_t>(end - start) * sizeof shown_[0]);
    anyKnown_ = true;
  }
  clearSpans();
  real_ = asDrawn_;
  knows_ = usable();
}

void ScreenModel::sendChanges(OutputBuffer& out, int* colours) {
  out.putControl(ansi::kHome, sizeof ansi::kHome - 1);
  real_ = Cursor{0, 0, false, true};
  for (int32_t row = changedSpans_.firstRow; row < changedSpans_.lastRow;
       ++row) {
    int32_t start = changedSpans_.start[static_cast<size_t>(row)];
    int32_t end = changedSpans_.end[static_cast<size_t>(row)];
    for (int32_t column = start; column < end; ++column) {
      size_t i = at(column, row);
      if (shown_[i] == drawn_[i]) continue;
      moveTo(column, row, coloursOf(drawn_[i]), out, colours);
      char ch = charOf(drawn_[i]);
      out.putControl(&ch, 1);
      shown_[i] = drawn_[i];
      anyKnown_ = true;
      real_ = column + 1 == width_ ? Cursor{column, row, true, true}
                                   : Cursor{column + 1, row, false, true};
    }
  }
  clearSpans();
}

// Whether the cells [from, to) of the row can be written again as they
// are shown: all known and in the terminal's colours, or all in the new
// colours (then the colour change comes first).
bool ScreenModel::rewritable(int32_t from, int32_t to, int32_t row, int current,
                             int colours, bool* coloursFirst) const {
  if (to - from > kLongestWalk) return false;
  bool inCurrent = true;
  bool inNew = true;
  const uint32_t* cells = &shown_[at(from, row)];
  for (int32_t i = 0; i < to - from; ++i) {
    inCurrent = inCurrent && coloursOf(cells[i]) == current;
    inNew = inNew && coloursOf(cells[i]) == colours;
  }
  *coloursFirst = !inCurrent;
  return inCurrent || inNew;
}

// The cheapest way along the row from a cursor that is not waiting to
// wrap, after plan's way down; keeps it in plan when cheaper.
void ScreenModel::alongRow(int32_t from, int32_t column, int32_t row,
                           int current, int colours, Plan* plan) const {
  Plan along = *plan;
  along.from = from;
  if (column == from) {
    along.along = Plan::kNoAlong;
  } else if (column > from) {
    along.along = Plan::kForward;
    along.cost += stepLength(column - from);
    bool coloursFirst = false;
    if (static_cast<size_t>(column - from) < stepLength(column - from) &&
        rewritable(from, column, row, current, colours, &coloursFirst)) {
      along.along = Plan::kRewrite;
      along.cost += static_cast<size_t>(column - from);
      along.cost -= stepLength(column - from);
      along.coloursFirst = coloursFirst;
    }
  } else if (stepLength(from - column) <= stepLength(column + 1)) {
    along.along = Plan::kBack;
    along.cost += stepLength(from - column);
  } else {
    along.along = Plan::kToColumn;
    along.cost += stepLength(column + 1);
  }
  *plan = along;
}

void ScreenModel::moveTo(int32_t column, int32_t row, int colours,
                         OutputBuffer& out, int* current) {
  Plan best;
  best.cost = placementLength(column, row);
  auto consider = [&](Plan::Down down, int32_t rows, size_t cost,
                      int32_t from) {
    Plan plan;
    plan.down = down;
    plan.rows = rows;
    plan.cost = cost;
    alongRow(from, column, row, *current, colours, &plan);
    if (plan.cost < best.cost) best = plan;
  };
  if (real_.known) {
    // Where the next character goes: after a pending wrap, the start of
    // the next row (never past the last row: that would scroll).
    // Only characters may follow there: a cursor step would start from
    // the last column of the row above.
    bool wraps = real_.pendingWrap && real_.row + 1 < height_;
    if (wraps && real_.row + 1 == row) {
      bool coloursFirst = false;
      if (column == 0 ||
          rewritable(0, column, row, *current, colours, &coloursFirst)) {
        Plan plan;
        plan.down = Plan::kNoDown;
        plan.along = column == 0 ? Plan::kNoAlong : Plan::kRewrite;
        plan.cost = static_cast<size_t>(column);
        plan.coloursFirst = coloursFirst;
        if (plan.cost < best.cost) best = plan;
      }
    }
    // Changes are sent row by row, left to right: the target is further
    // right on the same row, or on a row further down.
    if (!real_.pendingWrap && real_.row == row) {
      consider(Plan::kNoDown, 0, 0, real_.column);
    }
    int32_t rows = row - real_.row;
    if (rows > 0 && rows <= kLongestWalk) {
      consider(Plan::kLineFeeds, rows, 2 * static_cast<size_t>(rows), 0);
    }
    if (rows > 0 && !real_.pendingWrap) {
      consider(Plan::kCursorDown, rows, stepLength(rows), real_.column);
    }
  }
  sendPlan(best, column, row, colours, out, current);
  real_ = Cursor{column, row, false, true};
}

void ScreenModel::sendPlan(const Plan& plan, int32_t column, int32_t row,
                           int colours, OutputBuffer& out, int* current) const {
  if (plan.coloursFirst) sendColours(colours, out, current);
  char bytes[ansi::kLongest];
  switch (plan.down) {
    case Plan::kPlace:
      out.putControl(bytes, ansi::formatCursorPositionShort(
                                static_cast<uint16_t>(column),
                                static_cast<uint16_t>(row), bytes));
      break;
    case Plan::kLineFeeds:
      for (int32_t i = 0; i < plan.rows; ++i) out.putControl("\n", 1);
      break;
    case Plan::kCursorDown:
      sendStep(ansi::kCursorDown, plan.rows, out);
      break;
    case Plan::kNoDown:
      break;
  }
  if (plan.down != Plan::kPlace) {
    switch (plan.along) {
      case Plan::kForward:
        sendStep(ansi::kCursorForward, column - plan.from, out);
        break;
      case Plan::kBack:
        sendStep(ansi::kCursorBack, plan.from - column, out);
        break;
      case Plan::kToColumn:
        sendStep(ansi::kCursorColumn, column + 1, out);
        break;
      case Plan::kRewrite:
        for (int32_t i = plan.from; i < column; ++i) {
          char ch = charOf(shown_[at(i, row)]);
          out.putControl(&ch, 1);
        }
        break;
      case Plan::kNoAlong:
        break;
    }
  }
  if (!plan.coloursFirst) sendColours(colours, out, current);
}

bool ScreenModel::cursorAsDrawn() const {
  return !asDrawn_.known || (real_.known && real_.column == asDrawn_.column &&
                             real_.row == asDrawn_.row &&
                             real_.pendingWrap == asDrawn_.pendingWrap);
}

size_t ScreenModel::formatReturn(int colours, char* to) const {
  if (!knows_ || cursorAsDrawn()) return 0;
  const Cursor& target = asDrawn_;
  if (!target.pendingWrap) {
    return ansi::formatCursorPositionShort(static_cast<uint16_t>(target.column),
                                           static_cast<uint16_t>(target.row),
                                           to);
  }
  // A wrap pending at the last column: rewriting that cell leaves it so.
  uint32_t cell = shown_[at(target.column, target.row)];
  int cellColours = coloursOf(cell);
  if (cellColours == kUnknownColours) return 0;
  size_t n = cellColours != colours ? formatColoursOf(cellColours, to) : 0;
  n += ansi::formatCursorPosition(static_cast<uint16_t>(target.column),
                                  static_cast<uint16_t>(target.row), to + n);
  to[n++] = charOf(cell);
  return n;
}

void ScreenModel::sendReturn(OutputBuffer& out, int* colours) {
  char bytes[kLongestReturn];
  size_t n = formatReturn(*colours, bytes);
  if (n == 0) return;
  out.putControl(bytes, n);
  if (asDrawn_.pendingWrap) {
    *colours = coloursOf(shown_[at(asDrawn_.column, asDrawn_.row)]);
  }
  real_ = asDrawn_;
}
