// VtermScreen: a libvterm screen fed bytes by the test itself, to replay
// what a program wrote piece by piece and compare screens cell by cell.
#ifndef MULTITAPE_TESTS_TERMINAL_VTERM_SCREEN_H_
#define MULTITAPE_TESTS_TERMINAL_VTERM_SCREEN_H_

#include <string>

#include "pty_screen.h"

struct VTerm;
struct VTermScreen;

class VtermScreen {
 public:
  VtermScreen(int rows, int columns);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(const std::string& bytes);
  // A new size, as a window resized by the user (libvterm keeps what fits).
  void resize(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  ScreenCell cell(int row, int column) const;
  int cursorRow() const;
  int cursorColumn() const;
  // Lines the screen has scrolled off its top.
  int scrolledLines() const { return scrolledLines_; }
  // The rows, numbered, for failure messages.
  std::string describe() const;

 private:
  int rows_;
  int columns_;
  VTerm* vterm_;
  VTermScreen* screen_;
  int scrolledLines_ = 0;
};

// The first cell where the two screens differ in character or colours, as
// a message with both screens; "" when they show the same.
std::string firstDifference(const VtermScreen& a, const VtermScreen& b);

#endif  // MULTITAPE_TESTS_TERMINAL_VTERM_SCREEN_H_
