#include "platform/screen_model.h"

#include <algorithm>
#include <cstring>

#include "platform/ansi.h"

namespace ansi = platform::ansi;

namespace {

uint32_t cellOf(char character, int colours) {
  return static_cast<uint8_t>(character) |
         static_cast<uint32_t>(static_cast<uint16_t>(colours)) << 8;
}

char characterOf(uint32_t cell) {
  return static_cast<char>(cell & 0xFF);
}

int coloursOf(uint32_t cell) {
  return static_cast<int16_t>(static_cast<uint16_t>(cell >> 8));
}

const uint32_t kUnknownCell = cellOf(' ', ScreenModel::kUnknownColours);

void appendPlacement(int32_t column, int32_t row, std::string* out) {
  char bytes[ansi::kLongest];
  out->append(bytes,
              ansi::formatCursorPosition(static_cast<uint16_t>(column),
                                         static_cast<uint16_t>(row), bytes));
}

// The SGR that sets the colours whatever the terminal shows: the reset
// for its own colours.
void appendColours(int colours, std::string* out) {
  if (colours == ScreenModel::kDefaultColours) {
    out->append(ansi::kReset, sizeof ansi::kReset - 1);
    return;
  }
  char bytes[ansi::kLongest];
  out->append(bytes,
              ansi::formatColours(static_cast<uint16_t>(colours), bytes));
}

}  // namespace

bool ScreenModel::resize(int32_t width, int32_t height) {
  bool fits = width > 0 && height > 0 &&
              static_cast<int64_t>(width) * height <= kMostCells;
  width_ = fits ? width : 0;
  height_ = fits ? height : 0;
  size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  size_t rows = static_cast<size_t>(height_);
  terminalCells_.assign(cells, kUnknownCell);
  viewCells_.assign(cells, kUnknownCell);
  anyKnown_ = false;
  touchedFrom_.assign(rows, width_);
  touchedTo_.assign(rows, 0);
  firstTouched_ = height_;
  endTouched_ = 0;
  viewWraps_.assign(rows, 0);
  terminalWrapped_.assign(rows, 0);
  knows_ = false;
  return fits;
}

void ScreenModel::forget() {
  if (anyKnown_) {
    std::fill(terminalCells_.begin(), terminalCells_.end(), kUnknownCell);
    std::fill(terminalWrapped_.begin(), terminalWrapped_.end(), 0);
    anyKnown_ = false;
  }
  endView();
  knows_ = false;
}

// The view's marks go; what it drew stays in viewCells_ until drawn over.
void ScreenModel::endView() {
  for (int32_t row = firstTouched_; row < endTouched_; ++row) {
    size_t r = static_cast<size_t>(row);
    touchedFrom_[r] = width_;
    touchedTo_[r] = 0;
    viewWraps_[r] = 0;
  }
  firstTouched_ = height_;
  endTouched_ = 0;
}

void ScreenModel::placed(int32_t column, int32_t row) {
  viewEnd_ = Cursor{column, row, false};
}

// A window that shrank in the middle of a view: that view is not kept.
bool ScreenModel::inside(int32_t column, int32_t row, size_t n) const {
  return n > 0 && row >= 0 && row < height_ && column >= 0 &&
         static_cast<size_t>(width_ - column) >= n;
}

void ScreenModel::draw(int32_t column, int32_t row, const char* characters,
                       size_t n) {
  drawCells(column, row, n, [characters](size_t i) { return characters[i]; });
}

void ScreenModel::drawBlanks(int32_t column, int32_t row, size_t n) {
  drawCells(column, row, n, [](size_t) { return ' '; });
}

template <typename CharacterAt>
void ScreenModel::drawCells(int32_t column, int32_t row, size_t n,
                            CharacterAt character) {
  if (!inside(column, row, n)) return;
  // Cells right after a pending wrap at the row above: the terminal
  // wraps onto this row by itself.
  if (column == 0 && viewEnd_.pendingWrap && viewEnd_.row + 1 == row) {
    viewWraps_[static_cast<size_t>(row - 1)] = 1;
  }
  uint32_t* cells = &viewCells_[at(column, row)];
  for (size_t i = 0; i < n; ++i) cells[i] = cellOf(character(i), pen_);
  int32_t end = column + static_cast<int32_t>(n);
  size_t r = static_cast<size_t>(row);
  touchedFrom_[r] = std::min(touchedFrom_[r], column);
  touchedTo_[r] = std::max(touchedTo_[r], end);
  firstTouched_ = std::min(firstTouched_, row);
  endTouched_ = std::max(endTouched_, row + 1);
  viewEnd_ =
      end == width_ ? Cursor{width_ - 1, row, true} : Cursor{end, row, false};
}

void ScreenModel::keepDrawn() {
  for (int32_t row = firstTouched_; row < endTouched_; ++row) {
    size_t r = static_cast<size_t>(row);
    if (touchedFrom_[r] >= touchedTo_[r]) continue;
    size_t first = at(touchedFrom_[r], row);
    std::memcpy(&terminalCells_[first], &viewCells_[first],
                static_cast<size_t>(touchedTo_[r] - touchedFrom_[r]) *
                    sizeof terminalCells_[0]);
    terminalWrapped_[r] |= viewWraps_[r];
    anyKnown_ = true;
  }
  endView();
  knows_ = usable();
}

bool ScreenModel::wrapToMake(int32_t row) const {
  size_t r = static_cast<size_t>(row);
  return viewWraps_[r] && !terminalWrapped_[r];
}

// A cell that differs, or one of the two around a wrap still to be made.
bool ScreenModel::toSend(int32_t column, int32_t row) const {
  size_t i = at(column, row);
  if (viewCells_[i] != terminalCells_[i]) return true;
  if (column == width_ - 1 && wrapToMake(row)) return true;
  return column == 0 && row > 0 && wrapToMake(row - 1);
}

// Writes one cell of the view: a placement unless the cursor stands
// there (or waits to wrap there, as the view's bytes wrap), the colours
// where they differ, the character.
void ScreenModel::sendCell(int32_t column, int32_t row, std::string* out,
                           int* colours) {
  bool there = cursor_.pendingWrap
                   ? column == 0 && row == cursor_.row + 1 &&
                         viewWraps_[static_cast<size_t>(cursor_.row)]
                   : column == cursor_.column && row == cursor_.row;
  if (!there) appendPlacement(column, row, out);
  size_t i = at(column, row);
  int cellColours = coloursOf(viewCells_[i]);
  if (cellColours != *colours) {
    appendColours(cellColours, out);
    *colours = cellColours;
  }
  out->push_back(characterOf(viewCells_[i]));
  terminalCells_[i] = viewCells_[i];
  anyKnown_ = true;
  if (there && cursor_.pendingWrap) {
    terminalWrapped_[static_cast<size_t>(cursor_.row)] = 1;
  }
  cursor_ = column + 1 == width_ ? Cursor{column, row, true}
                                 : Cursor{column + 1, row, false};
}

void ScreenModel::appendChanges(int endColours, std::string* out,
                                int* colours) {
  out->append(ansi::kHome, sizeof ansi::kHome - 1);
  cursor_ = Cursor{0, 0, false};
  for (int32_t row = firstTouched_; row < endTouched_; ++row) {
    size_t r = static_cast<size_t>(row);
    for (int32_t column = touchedFrom_[r]; column < touchedTo_[r]; ++column) {
      if (toSend(column, row)) sendCell(column, row, out, colours);
    }
  }
  // The cursor where the view's bytes leave it: a pending wrap comes from
  // writing the row's last cell again.
  if (viewEnd_.pendingWrap) {
    if (!cursor_.pendingWrap || cursor_.row != viewEnd_.row) {
      cursor_ = Cursor{-1, -1, false};
      sendCell(viewEnd_.column, viewEnd_.row, out, colours);
    }
  } else if (cursor_.pendingWrap || cursor_.column != viewEnd_.column ||
             cursor_.row != viewEnd_.row) {
    appendPlacement(viewEnd_.column, viewEnd_.row, out);
  }
  if (*colours != endColours) {
    appendColours(endColours, out);
    *colours = endColours;
  }
  endView();
}
