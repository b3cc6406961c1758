/*
 * Runs a libvterm terminal in memory: fed bytes are decoded as UTF-8 and drawn into cells, and
 * resize changes the grid. The cell and cursor queries read the result back, describe turns the
 * text into a numbered dump for failure messages, and firstDifference compares two screens cell by
 * cell. Each line that scrolls off the top is counted into scrolledLines_ through a libvterm
 * callback.
 */
#include "vterm_screen.h"

#include <vterm.h>

#include <sstream>

namespace {

// The user data is the address of the screen's scrolledLines_.
int countPushedLine(int, const VTermScreenCell*, void* scrolled) {
  *static_cast<int*>(scrolled) += 1;
  return 1;
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns)
    : rows_(rows), columns_(columns), vterm_(vterm_new(rows, columns)) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // Built once and shared by every instance; it holds only the function pointer, and each
  // instance's counter is passed as user data.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c = {};
    c.sb_pushline = countPushedLine;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, &scrolledLines_);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vterm_);
}

void VtermScreen::feed(const std::string& bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VtermScreen::resize(int rows, int columns) {
  // Stored so that describe and the per-cell loops walk the new size.
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  vterm_screen_flush_damage(screen_);
}

ScreenCell VtermScreen::cell(int row, int column) const {
  return readScreenCell(screen_, row, column);
}

int VtermScreen::cursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row;
}

int VtermScreen::cursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col;
}

std::string VtermScreen::describe() const {
  std::ostringstream text;
  for (int r = 0; r < rows_; ++r) {
    // Rows below 10 get a leading space, so the bars line up: " 3|...|".
    text << (r < 10 ? " " : "") << r << "|";
    for (int c = 0; c < columns_; ++c) text << cell(r, c).text;
    text << "|\n";
  }
  return text.str();
}

std::string firstDifference(const VtermScreen& a, const VtermScreen& b) {
  // a's size sets the loop, so b must be at least as large as a.
  for (int r = 0; r < a.rows(); ++r) {
    for (int c = 0; c < a.columns(); ++c) {
      ScreenCell x = a.cell(r, c), y = b.cell(r, c);
      if (x.text == y.text && x.foreground == y.foreground &&
          x.background == y.background) {
        continue;
      }
      std::ostringstream message;
      message << "row " << r << ", column " << c << ": \"" << x.text << "\" "
              << x.foreground << "/" << x.background << " against \"" << y.text
              << "\" " << y.foreground << "/" << y.background << "\n"
              << a.describe() << "against\n"
              << b.describe();
      return message.str();
    }
  }
  // An empty result means no cell differs in text or colours.
  return "";
}
