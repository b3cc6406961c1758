#include "platform/screen_model.h"

#include <cstring>

#include "platform/ansi.h"
#include "platform/output_buffer.h"

namespace {

// Moves longer than this many rows or cells are made by a placement or a
// cursor step; rewriting cells or line feeds would not be shorter.
const int32_t kLongestWalk = 8;

// A way to bring the cursor to a cell: its bytes, and whether the colour
// change goes before them (they rewrite cells in the new colours).
struct Move {
  char bytes[48];
  size_t length = 0;
  bool coloursFirst = false;

  void add(const char* b, size_t n) {
    std::memcpy(bytes + length, b, n);
    length += n;
  }
  void add(char c) { bytes[length++] = c; }
  void addStep(char direction, int32_t n) {
    length += platform::ansi::formatCursorStep(
        direction, static_cast<unsigned>(n), bytes + length);
  }
  // What reaches the terminal: the line discipline turns a line feed into
  // carriage return and line feed.
  size_t cost() const {
    size_t feeds = 0;
    for (size_t i = 0; i < length; ++i) feeds += bytes[i] == '\n';
    return length + feeds;
  }
};

void keepShorter(Move* best, const Move& candidate) {
  if (candidate.cost() < best->cost()) *best = candidate;
}

}  // namespace

bool ScreenModel::resize(int32_t width, int32_t height) {
  bool fits = width > 0 && height > 0 &&
              static_cast<int64_t>(width) * height <= kMostCells;
  width_ = fits ? width : 0;
  height_ = fits ? height : 0;
  size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  shown_.assign(cells, Cell{' ', kUnknownColours});
  drawn_.assign(cells, Cell{' ', kUnknownColours});
  spanStart_.assign(static_cast<size_t>(height_), width_);
  spanEnd_.assign(static_cast<size_t>(height_), 0);
  firstRow_ = height_;
  lastRow_ = 0;
  forget();
  return fits;
}

void ScreenModel::forget() {
  for (Cell& cell : shown_) cell.colours = kUnknownColours;
  clearSpans();
  knows_ = false;
  real_.known = false;
  asDrawn_.known = false;
}

void ScreenModel::clearSpans() {
  for (int32_t row = firstRow_; row < lastRow_; ++row) {
    spanStart_[static_cast<size_t>(row)] = width_;
    spanEnd_[static_cast<size_t>(row)] = 0;
  }
  firstRow_ = height_;
  lastRow_ = 0;
}

void ScreenModel::placed(int32_t column, int32_t row) {
  asDrawn_ = Cursor{column, row, false, true};
}

void ScreenModel::markDrawn(int32_t column, int32_t row, size_t n) {
  int32_t end = column + static_cast<int32_t>(n);
  size_t r = static_cast<size_t>(row);
  if (column < spanStart_[r]) spanStart_[r] = column;
  if (end > spanEnd_[r]) spanEnd_[r] = end;
  if (row < firstRow_) firstRow_ = row;
  if (row >= lastRow_) lastRow_ = row + 1;
  asDrawn_ = end == width_ ? Cursor{width_ - 1, row, true, true}
                           : Cursor{end, row, false, true};
}

void ScreenModel::draw(int32_t column, int32_t row, const char* shown,
                       size_t n) {
  // A window that shrank in the middle of a view: that view is not kept.
  if (n == 0 || row < 0 || row >= height_ || column < 0 ||
      static_cast<size_t>(width_ - column) < n) {
    return;
  }
  Cell* cells = &drawnAt(column, row);
  int16_t colours = static_cast<int16_t>(pen_);
  for (size_t i = 0; i < n; ++i) cells[i] = Cell{shown[i], colours};
  markDrawn(column, row, n);
}

void ScreenModel::drawBlanks(int32_t column, int32_t row, size_t n) {
  if (n == 0 || row < 0 || row >= height_ || column < 0 ||
      static_cast<size_t>(width_ - column) < n) {
    return;
  }
  Cell* cells = &drawnAt(column, row);
  int16_t colours = static_cast<int16_t>(pen_);
  for (size_t i = 0; i < n; ++i) cells[i] = Cell{' ', colours};
  markDrawn(column, row, n);
}

void ScreenModel::keepDrawn() {
  for (int32_t row = firstRow_; row < lastRow_; ++row) {
    int32_t start = spanStart_[static_cast<size_t>(row)];
    int32_t end = spanEnd_[static_cast<size_t>(row)];
    for (int32_t column = start; column < end; ++column) {
      shownAt(column, row) = drawnAt(column, row);
    }
  }
  clearSpans();
  real_ = asDrawn_;
  knows_ = usable();
}

namespace {

// Appends the SGR that changes the terminal's colours to the given ones.
void sendColours(int colours, OutputBuffer& out, int* current) {
  if (colours == *current) return;
  char bytes[platform::ansi::kLongest];
  size_t n;
  if (colours == ScreenModel::kDefaultColours) {
    n = sizeof platform::ansi::kReset - 1;
    std::memcpy(bytes, platform::ansi::kReset, n);
  } else if (*current < 0) {
    n = platform::ansi::formatColours(static_cast<uint16_t>(colours), bytes);
  } else {
    n = platform::ansi::formatColourChange(
        static_cast<uint16_t>(*current), static_cast<uint16_t>(colours), bytes);
  }
  out.putControl(bytes, n);
  *current = colours;
}

}  // namespace

void ScreenModel::sendChanges(OutputBuffer& out, int* colours) {
  char home[platform::ansi::kLongest];
  out.putControl(home, platform::ansi::formatCursorPosition(0, 0, home));
  real_ = Cursor{0, 0, false, true};
  for (int32_t row = firstRow_; row < lastRow_; ++row) {
    int32_t start = spanStart_[static_cast<size_t>(row)];
    int32_t end = spanEnd_[static_cast<size_t>(row)];
    for (int32_t column = start; column < end; ++column) {
      const Cell& drawn = drawnAt(column, row);
      const Cell& shown = shownAt(column, row);
      if (shown.colours == drawn.colours && shown.ch == drawn.ch) continue;
      moveTo(column, row, drawn.colours, out, colours);
      writeCell(drawn, column, row, out);
    }
  }
  clearSpans();
}

void ScreenModel::writeCell(const Cell& cell, int32_t column, int32_t row,
                            OutputBuffer& out) {
  out.putControl(&cell.ch, 1);
  shownAt(column, row) = cell;
  real_ = column + 1 == width_ ? Cursor{column, row, true, true}
                               : Cursor{column + 1, row, false, true};
}

// Rewrites the cells [from, to) of the row as they are shown, when all are
// known and in the given colours; returns the length, or 0.
size_t ScreenModel::writeThrough(int32_t from, int32_t to, int32_t row,
                                 int colours, char* bytes, size_t room) const {
  if (to - from > kLongestWalk || static_cast<size_t>(to - from) > room) {
    return 0;
  }
  for (int32_t column = from; column < to; ++column) {
    const Cell& cell = shownAt(column, row);
    if (cell.colours != colours) return 0;  // also when not known
    bytes[column - from] = cell.ch;
  }
  return static_cast<size_t>(to - from);
}

void ScreenModel::moveTo(int32_t column, int32_t row, int colours,
                         OutputBuffer& out, int* current) {
  using platform::ansi::formatCursorPositionShort;
  Move best;
  best.length = formatCursorPositionShort(
      static_cast<uint16_t>(column), static_cast<uint16_t>(row), best.bytes);
  // From a cursor that is not waiting to wrap, on the target row at the
  // given column, after the moves already in base: a step or rewriting
  // the cells between.
  auto alongRow = [&](const Move& base, int32_t from) {
    Move m = base;
    if (from == column) return keepShorter(&best, m);
    if (column > from) {
      m.addStep(platform::ansi::kCursorForward, column - from);
      keepShorter(&best, m);
      for (int pass = 0; pass < 2; ++pass) {
        int wanted = pass == 0 ? *current : colours;
        m = base;
        size_t n = writeThrough(from, column, row, wanted, m.bytes + m.length,
                                sizeof m.bytes - m.length);
        if (n == 0) continue;
        m.length += n;
        m.coloursFirst = pass == 1;
        keepShorter(&best, m);
      }
      return;
    }
    m.addStep(platform::ansi::kCursorBack, from - column);
    keepShorter(&best, m);
    m = base;
    m.addStep(platform::ansi::kCursorColumn, column + 1);
    keepShorter(&best, m);
  };
  Move none;
  if (real_.known) {
    // Where the next character goes: after a pending wrap, the start of the
    // next row (never past the last row: that would scroll).
    bool wraps = real_.pendingWrap && real_.row + 1 < height_;
    int32_t writeRow = wraps ? real_.row + 1 : real_.row;
    int32_t writeColumn = wraps ? 0 : real_.column;
    if (writeRow == row && writeColumn <= column &&
        (wraps || !real_.pendingWrap)) {
      if (writeColumn == column) {
        keepShorter(&best, none);
      } else {
        Move m;
        for (int pass = 0; pass < 2; ++pass) {
          int wanted = pass == 0 ? *current : colours;
          size_t n = writeThrough(writeColumn, column, row, wanted, m.bytes,
                                  sizeof m.bytes);
          if (n == 0) continue;
          m.length = n;
          m.coloursFirst = pass == 1;
          keepShorter(&best, m);
        }
      }
    }
    // Changes are sent row by row, left to right: the target is further
    // right on the same row, or on a row further down.
    if (!real_.pendingWrap && real_.row == row) alongRow(none, real_.column);
    if (row > real_.row && row - real_.row <= kLongestWalk) {
      Move m;
      for (int32_t i = real_.row; i < row; ++i) m.add('\n');
      alongRow(m, 0);
    }
    if (!real_.pendingWrap && row > real_.row) {
      Move m;
      m.addStep(platform::ansi::kCursorDown, row - real_.row);
      alongRow(m, real_.column);
    }
  }
  if (best.coloursFirst) sendColours(colours, out, current);
  out.putControl(best.bytes, best.length);
  if (!best.coloursFirst) sendColours(colours, out, current);
  real_ = Cursor{column, row, false, true};
}

bool ScreenModel::cursorAsDrawn() const {
  return !asDrawn_.known || (real_.known && real_.column == asDrawn_.column &&
                             real_.row == asDrawn_.row &&
                             real_.pendingWrap == asDrawn_.pendingWrap);
}

size_t ScreenModel::formatReturn(int colours, char* to) const {
  if (!knows_ || cursorAsDrawn()) return 0;
  const Cursor& at = asDrawn_;
  if (!at.pendingWrap) {
    return platform::ansi::formatCursorPositionShort(
        static_cast<uint16_t>(at.column), static_cast<uint16_t>(at.row), to);
  }
  // A wrap pending at the last column: rewriting that cell leaves it so.
  const Cell& cell = shownAt(at.column, at.row);
  if (cell.colours == kUnknownColours) return 0;
  size_t n = 0;
  if (cell.colours != colours) {
    if (cell.colours == kDefaultColours) {
      n = sizeof platform::ansi::kReset - 1;
      std::memcpy(to, platform::ansi::kReset, n);
    } else {
      n = platform::ansi::formatColours(static_cast<uint16_t>(cell.colours),
                                        to);
    }
  }
  n += platform::ansi::formatCursorPosition(
      static_cast<uint16_t>(at.column), static_cast<uint16_t>(at.row), to + n);
  to[n++] = cell.ch;
  return n;
}

void ScreenModel::sendReturn(OutputBuffer& out, int* colours) {
  char bytes[kLongestReturn];
  size_t n = formatReturn(*colours, bytes);
  if (n == 0) return;
  out.putControl(bytes, n);
  if (asDrawn_.pendingWrap) {
    *colours = shownAt(asDrawn_.column, asDrawn_.row).colours;
  }
  real_ = asDrawn_;
}
