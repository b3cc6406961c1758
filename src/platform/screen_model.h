// ScreenModel: what a terminal driven by control sequences (ansi.h) shows,
// cell by cell (the character and its colours), so that a step view can
// be sent as the cells that changed.
//
// A step view is drawn into the model by the output buffer, by the same
// rules that produce its bytes (wrap, clipping, padding, '?'): each cell
// written, each cursor placement that reached the terminal. After the view
// either its own bytes are sent (a full redraw: keepDrawn) or, when the
// model knows the screen, appendChanges gives the bytes that turn the
// screen the terminal shows into the same screen: each run of changed
// cells as a placement, a colour change where the colours differ, and the
// cells. Either way the terminal is afterwards as the view's own bytes
// leave it:
// - the same cells, character and colours;
// - the cursor where they leave it (with the terminal's pending wrap after
//   the last column), and the colours they end in;
// - a row that they continue onto the next by the terminal's own wrap is
//   continued that way at least once (a terminal that marks such rows
//   joins them again when its window grows wider).
// So a window resized between two views, or text written after one, finds
// the terminal as a full redraw leaves it. The cursor is only ever placed
// (never moved by line feeds or relative steps), so the terminal's output
// translation (onlcr, opost) does not matter.
//
// What the model does not know is unknown: forget() makes every cell
// unknown, and the next view is then drawn whole. Nothing is written below
// the window's last row nor past its last cell, so the screen never
// scrolls.
#ifndef MULTITAPE_PLATFORM_SCREEN_MODEL_H_
#define MULTITAPE_PLATFORM_SCREEN_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

  // Sizes the model to the window; it knows nothing afterwards. False,
  // and unusable until the next resize, when the window is too large (or
  // empty) to be modelled.
  bool resize(int32_t width, int32_t height);
  bool usable() const { return width_ > 0; }
  // Every cell becomes unknown.
  void forget();
  // True when the last view left the model knowing what it drew, so the
  // next view can be sent as changes.
  bool knows() const { return knows_; }

  // --- Drawing a view (the output buffer calls these)
  // The colours the cells drawn next take.
  void setPen(int colours) { pen_ = colours; }
  // A cursor placement that reached the terminal.
  void placed(int32_t column, int32_t row);
  // n cells written from (column, row), within the row: the characters as
  // the terminal gets them.
  void draw(int32_t column, int32_t row, const char* characters, size_t n);
  void drawBlanks(int32_t column, int32_t row, size_t n);

  // --- After a view
  // Its own bytes were sent: the drawn cells are what the terminal shows.
  void keepDrawn();
  // Instead of its own bytes: appends to out what changes the screen the
  // terminal shows into the drawn view, starting with a placement at the
  // top left corner and ending with the cursor where the view's bytes
  // leave it and the colours endColours (those the view's bytes end in).
  // colours: the terminal's colours, in and out.
  void appendChanges(int endColours, std::string* out, int* colours);

 private:
  struct Cursor {
    int32_t column;
    int32_t row;
    bool pendingWrap;  // after the last column: the next character wraps
  };

  size_t at(int32_t column, int32_t row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(width_) +
           static_cast<size_t>(column);
  }
  bool inside(int32_t column, int32_t row, size_t n) const;
  template <typename CharacterAt>
  void drawCells(int32_t column, int32_t row, size_t n, CharacterAt character);
  // The view's row continues by the terminal's wrap, and the terminal is
  // not known to have wrapped there yet.
  bool wrapToMake(int32_t row) const;
  bool toSend(int32_t column, int32_t row) const;
  void sendCell(int32_t column, int32_t row, std::string* out, int* colours);
  void endView();

  int32_t width_ = 0;
  int32_t height_ = 0;
  // Each cell: its character in the low byte, its colours above; a cell
  // in kUnknownColours is not known.
  std::vector<uint32_t> terminalCells_;  // what the terminal shows
  std::vector<uint32_t> viewCells_;      // what the view puts there
  bool anyKnown_ = false;
  // Per row, the columns [touchedFrom, touchedTo) the view drew; rows with
  // any: [firstTouched_, endTouched_).
  std::vector<int32_t> touchedFrom_;
  std::vector<int32_t> touchedTo_;
  int32_t firstTouched_ = 0;
  int32_t endTouched_ = 0;
  // Per row: the view continues it onto the next by the terminal's wrap;
  // the terminal has wrapped there since the model last knew nothing.
  std::vector<uint8_t> viewWraps_;
  std::vector<uint8_t> terminalWrapped_;
  Cursor viewEnd_ = {0, 0, false};  // where the view's bytes leave it
  Cursor cursor_ = {0, 0, false};   // where the changes leave it
  int pen_ = kDefaultColours;
  bool knows_ = false;
};

#endif  // MULTITAPE_PLATFORM_SCREEN_MODEL_H_
