// OutputBuffer: the one buffer every byte for standard output goes through.
// It hands full blocks to a sink, remembers whether output stands at the
// start of a line (plain mode), and, for a terminal driven by control
// sequences or a console, tracks the cursor the way the console moves it:
// after exactly `width` characters the cursor stands at column 0 of the next
// row. Inside a step view, output that would reach a row at or beyond the
// window height is dropped, so the view never scrolls the screen. This is
// the one place where that clipping is decided, for both backends; on a
// console the window is the screen buffer (its columns and rows).
#ifndef MULTITAPE_PLATFORM_OUTPUT_BUFFER_H_
#define MULTITAPE_PLATFORM_OUTPUT_BUFFER_H_

#include <cstddef>
#include <cstdint>

class ScreenModel;

class OutputBuffer {
 public:
  // Writes all bytes or returns false.
  typedef bool (*Sink)(const char* bytes, size_t n);
  static constexpr size_t kSize = 1 << 16;

  explicit OutputBuffer(Sink sink);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void setSink(Sink sink) { sink_ = sink; }
  // Forgets the cursor and line state, as at start-up.
  void reset();
  // Tracked mode follows the cursor; untracked mode only follows line starts.
  void setTracking(bool on) { tracking_ = on; }
  // When on, putUserBytes lets bytes 0x80..0xFF through (a console that
  // shows them as characters of its code page); only bytes below 0x20 and
  // 0x7F become '?'.
  void setHighBytesKept(bool on) { highBytesKept_ = on; }
  // A console scrolls its whole buffer as soon as a character is written to
  // its last cell through the stream. When on, inside a view the character
  // for the window's last cell is held back instead (output is clipped from
  // there), for the backend to write in place: see takeHeldCell.
  void setLastCellHeld(bool on) { lastCellHeld_ = on; }
  // When set, every cell a step view writes and every placement inside the
  // window is also drawn into the model (screen_model.h).
  void setScreenModel(ScreenModel* model) { model_ = model; }
  void setWindow(int32_t width, int32_t height);
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  // Text that moves the cursor: line feed, carriage return, printable bytes.
  // Bytes below 0x20 other than LF and CR do not move it.
  void put(const char* bytes, size_t n);
  // The same for bytes from the user's files: every byte outside printable
  // ASCII written as '?' (see setHighBytesKept).
  void putUserBytes(const char* bytes, size_t n);
  // A control sequence: reaches the terminal but does not move the cursor.
  // Dropped with the rest while output is clipped.
  void putControl(const char* bytes, size_t n);

  // Records a cursor placement; returns false when the row is outside the
  // window, in which case output is dropped until the next placement or the
  // end of the view.
  bool placeCursor(int32_t column, int32_t row);
  // For the rest of the view only rows 0 .. rows - 1 of the window are
  // drawn: placements below them, and text that would reach them, are
  // clipped as beyond the window's last row. Rows at or beyond the height:
  // the whole window, as at the start of every view.
  void limitRows(int32_t rows) { rowLimit_ = rows; }
  // The end of a step view: output is no longer clipped.
  void endView();
  // Blanks from the tracked column up to the window width.
  void padToWidth();
  // n blanks from the tracked column, at most up to the window width.
  void pad(size_t n);
  // The character held back for the last cell (as it is to be shown), once;
  // false when there is none.
  bool takeHeldCell(char* c);

  // A place in the output, to take back what was stored after it.
  struct Mark {
    uint64_t handedOver;  // sink calls before it
    size_t used;
  };
  Mark mark() const { return Mark{handedOver_, used_}; }
  // Drops what was stored since the mark; false, dropping nothing, when
  // some of it has already gone to the sink.
  bool dropSince(const Mark& mark);

  bool atLineStart() const { return atLineStart_; }
  bool inView() const { return inView_; }
  int32_t column() const { return column_; }
  int32_t row() const { return row_; }
  bool clipped() const { return clipped_; }

  void flush();
  // True once the sink failed; everything after that is dropped.
  bool failed() const { return failed_; }
  // Takes the sink as failed without a write (its reader is known to have
  // left): what waits and everything after it is dropped.
  void fail() {
    failed_ = true;
    used_ = 0;
  }
  // Bytes waiting in the buffer.
  size_t pending() const { return used_; }

 private:
  void store(const char* bytes, size_t n);
  void storeBlanks(size_t n);
  void storeRow(const char* bytes, size_t n, bool printable);
  void advance(size_t n);
  void lineFeed();
  void carriageReturn();
  template <bool kPrintable>
  void putTracked(const char* bytes, size_t n);
  // The room left in the row before the cursor reaches a held last cell.
  size_t roomInRow() const;
  // The rows a view may draw on now.
  int32_t viewRows() const { return rowLimit_ < height_ ? rowLimit_ : height_; }
  void holdLastCell(char c, bool printable);
  void drawCells(const char* bytes, size_t n, bool printable);
  void handOver(const char* bytes, size_t n);

  Sink sink_;
  ScreenModel* model_ = nullptr;
  char buffer_[kSize];
  size_t used_ = 0;
  uint64_t handedOver_ = 0;
  bool failed_ = false;
  bool tracking_ = false;
  bool highBytesKept_ = false;
  bool atLineStart_ = true;
  int32_t width_ = 80;
  int32_t height_ = 24;
  int32_t rowLimit_ = INT32_MAX;
  int32_t column_ = 0;
  int32_t row_ = 0;
  bool inView_ = false;
  bool clipped_ = false;
  bool pendingWrap_ = false;
  bool lastCellHeld_ = false;
  bool hasHeldCell_ = false;
  char heldCell_ = ' ';
};

#endif  // MULTITAPE_PLATFORM_OUTPUT_BUFFER_H_
