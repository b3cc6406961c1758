// ScreenModel: what a terminal driven by control sequences (ansi.h) shows,
// cell by cell (the character and its colours), and where its cursor
// stands, so that a step view can be sent as the cells that changed.
//
// A step view is drawn into the model by the output buffer, by the same
// rules that produce its bytes (wrap, clipping, padding, '?'): each cell
// written, each cursor placement that reached the terminal. After the view
// either its own bytes are sent (a full redraw: keepDrawn) or, when the
// model knows the screen, sendChanges replaces them with the bytes that
// turn the screen the terminal shows into the same screen: only cells that
// differ, reached by the shortest cursor moves, with colour changes only
// where the colours differ. Either way the screen afterwards is the same,
// cell for cell.
//
// The model also knows where the full redraw would have left the cursor
// (with the terminal's pending wrap at the last column), so that text
// written after a view lands where it always did (sendReturn).
//
// What the model does not know is unknown: forget() makes every cell
// unknown, and the next view is then drawn whole. The cursor never moves
// below the window's last row nor writes past its last cell, so the
// screen never scrolls.
#ifndef MULTITAPE_PLATFORM_SCREEN_MODEL_H_
#define MULTITAPE_PLATFORM_SCREEN_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <vector>

class OutputBuffer;

class ScreenModel {
 public:
  // Colours of a cell, and of the text the terminal writes next: a
  // console attribute's low byte (0..255), or one of these.
  static constexpr int kDefaultColours = -1;  // the terminal's own
  static constexpr int kUnknownColours = -2;  // not known
  // A window of more cells than this is not modelled: it is always drawn
  // whole.
  static constexpr int64_t kMostCells = 1 << 20;

  ScreenModel() = default;
  ScreenModel(const ScreenModel&) = delete;
  ScreenModel& operator=(const ScreenModel&) = delete;

  // Sizes the model to the window and forgets everything; false when the
  // window is too large (or empty) to be modelled.
  bool resize(int32_t width, int32_t height);
  bool usable() const { return width_ > 0; }
  // Every cell and the cursor become unknown.
  void forget();
  // True when the last view left the model knowing what it drew, so the
  // next view can be sent as changes.
  bool knows() const { return knows_; }

  // --- Drawing a view (the output buffer calls these)
  // The colours the cells drawn next take.
  void setPen(int colours) { pen_ = colours; }
  // A cursor placement that reached the terminal.
  void placed(int32_t column, int32_t row);
  // n cells written from (column, row), within the row; shown holds the
  // characters as the terminal gets them.
  void draw(int32_t column, int32_t row, const char* shown, size_t n);
  void drawBlanks(int32_t column, int32_t row, size_t n);

  // --- After a view
  // Its own bytes were sent: the drawn cells are what the terminal shows.
  void keepDrawn();
  // Instead of its own bytes: appends to out what changes the screen the
  // terminal shows into the drawn view, starting with a placement at the
  // top left corner. colours is the terminal's colours, in and out.
  void sendChanges(OutputBuffer& out, int* colours);

  // True when the cursor stands where the view's own bytes would have
  // left it.
  bool cursorAsDrawn() const;
  // Writes into to (room for kLongestReturn bytes) what puts the cursor
  // where the view's own bytes would have left it, given the terminal's
  // colours; returns the length, 0 when it is there or unknown.
  static constexpr size_t kLongestReturn = 64;
  size_t formatReturn(int colours, char* to) const;
  // Appends that to out and takes it as done.
  void sendReturn(OutputBuffer& out, int* colours);

 private:
  struct Cursor {
    int32_t column;
    int32_t row;
    bool pendingWrap;  // after the last column: the next character wraps
    bool known;
  };
  // Per row, the columns [start, end) of a view that something touched.
  struct Spans {
    std::vector<int32_t> start;
    std::vector<int32_t> end;
    int32_t firstRow = 0;  // rows with a span: [firstRow, lastRow)
    int32_t lastRow = 0;
    void reset(int32_t width, int32_t height);
    void clear(int32_t width);
    void add(int32_t row, int32_t from, int32_t to);
  };
  // A way to bring the cursor to a cell (screen_model.cc).
  struct Plan;

  size_t at(int32_t column, int32_t row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(width_) +
           static_cast<size_t>(column);
  }
  // A cell: its character in the low byte, its colours above.
  static uint32_t cellOf(char ch, int colours) {
    return static_cast<uint8_t>(ch) |
           static_cast<uint32_t>(static_cast<uint16_t>(colours)) << 8;
  }
  static char charOf(uint32_t cell) { return static_cast<char>(cell & 0xFF); }
  static int coloursOf(uint32_t cell) {
    return static_cast<int16_t>(static_cast<uint16_t>(cell >> 8));
  }
  bool inside(int32_t column, int32_t row, size_t n) const;
  template <typename CharOf>
  void drawCells(int32_t column, int32_t row, size_t n, CharOf charAt);
  void clearSpans();
  // Appends the cheapest bytes that bring the cursor to (column, row),
  // ready to write a cell in the given colours, and the colour change.
  void moveTo(int32_t column, int32_t row, int colours, OutputBuffer& out,
              int* current);
  void alongRow(int32_t from, int32_t column, int32_t row, int current,
                int colours, Plan* plan) const;
  bool rewritable(int32_t from, int32_t to, int32_t row, int current,
                  int colours, bool* coloursFirst) const;
  void sendPlan(const Plan& plan, int32_t column, int32_t row, int colours,
                OutputBuffer& out, int* current) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  // What the terminal shows, and what the view being drawn puts there;
  // a cell in kUnknownColours is not known.
  std::vector<uint32_t> shown_;
  std::vector<uint32_t> drawn_;
  bool anyKnown_ = false;
  Spans drawnSpans_;    // the cells the view drew
  Spans changedSpans_;  // within them, those that differ from what is shown
  int pen_ = kDefaultColours;
  bool knows_ = false;
  Cursor real_ = {0, 0, false, false};
  Cursor asDrawn_ = {0, 0, false, false};
};

#endif  // MULTITAPE_PLATFORM_SCREEN_MODEL_H_
