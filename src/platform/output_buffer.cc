/*
 * Collects bytes in a 64 KiB array and hands them to the sink when it is full or flushed; once the
 * sink fails, every later byte is dropped. In tracked mode, put and putUserBytes cut text into
 * runs that fit the current row and advance the cursor after each run. Output is clipped once a
 * view would reach a row it may not draw on. placeCursor enters a view and endView leaves it, so a
 * view's output goes between the two.
 */
#include "platform/output_buffer.h"

#include <cstring>

#include "platform/control_bytes.h"
#include "platform/screen_model.h"

OutputBuffer::OutputBuffer(Sink sink) : sink_(sink) {}

void OutputBuffer::reset() {
  atLineStart_ = true;
  column_ = 0;
  row_ = 0;
  inView_ = false;
  clipped_ = false;
  pendingWrap_ = false;
  hasHeldCell_ = false;
}

void OutputBuffer::setWindow(int32_t width, int32_t height) {
  // Zero or negative sizes, as from an unknown window, fall back to 80 by 24.
  width_ = width > 0 ? width : 80;
  height_ = height > 0 ? height : 24;
}

void OutputBuffer::handOver(const char* bytes, size_t n) {
  ++handedOver_;
  // Counted even after a failure, so a mark taken before this hand-over no longer matches; once
  // failed, the sink is not called again.
  if (!failed_ && !sink_(bytes, n)) failed_ = true;
}

void OutputBuffer::flush() {
  if (used_ == 0) return;
  handOver(buffer_, used_);
  used_ = 0;
}

bool OutputBuffer::dropSince(const Mark& mark) {
  if (mark.handedOver != handedOver_ || mark.used > used_) return false;
  used_ = mark.used;
  return true;
}

void OutputBuffer::store(const char* bytes, size_t n) {
  if (failed_) return;
  // Bytes that do not fit flush first; a block of kSize or more then goes straight to the sink
  // without a copy.
  if (n > kSize - used_) {
    flush();
    if (n >= kSize) {
      handOver(bytes, n);
      return;
    }
  }
  std::memcpy(buffer_ + used_, bytes, n);
  used_ += n;
}

void OutputBuffer::storeRow(const char* bytes, size_t n, bool printable) {
  if (!printable) {
    store(bytes, n);
    return;
  }
  while (n > 0) {
    if (used_ == kSize) flush();
    size_t take = kSize - used_ < n ? kSize - used_ : n;
    platform::maskUserBytes(bytes, take, buffer_ + used_, highBytesKept_);
    used_ += take;
    bytes += take;
    n -= take;
    if (failed_) used_ = 0;
  }
}

void OutputBuffer::put(const char* bytes, size_t n) {
  if (n == 0) return;
  if (!tracking_) {
    store(bytes, n);
    atLineStart_ = bytes[n - 1] == '\n';
    return;
  }
  putTracked<false>(bytes, n);
}

void OutputBuffer::putUserBytes(const char* bytes, size_t n) {
  if (n == 0) return;
  if (!tracking_) {
    storeRow(bytes, n, true);
    atLineStart_ = false;
    return;
  }
  putTracked<true>(bytes, n);
}

void OutputBuffer::putControl(const char* bytes, size_t n) {
  if (clipped_) return;
  store(bytes, n);
}

// Writes runs of bytes that move the cursor one column each, and handles the
// line controls between them.
template <bool kPrintable>
void OutputBuffer::putTracked(const char* bytes, size_t n) {
  size_t i = 0;
  while (i < n && !clipped_) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Each control byte is stored alone; only LF and CR move the tracked cursor, and the others
    // leave it in place.
    if (!kPrintable && c < 0x20) {
      store(bytes + i, 1);
      if (c == '\n') lineFeed();
      if (c == '\r') carriageReturn();
      ++i;
      continue;
    }
    size_t end = i + 1;
    if (!kPrintable) {
      while (end < n && static_cast<unsigned char>(bytes[end]) >= 0x20) ++end;
    } else {
      // Every user byte is masked to one printable cell, so the whole rest is one run.
      end = n;
    }
    // Within the row first; the wrap moves to the next row.
    size_t room = roomInRow();
    if (room == 0) {
      // No room means the next character would land in the held last cell: it is kept back, and
      // the rest of the output is clipped.
      holdLastCell(bytes[i], kPrintable);
      break;
    }
    size_t take = end - i < room ? end - i : room;
    storeRow(bytes + i, take, kPrintable);
    if (model_ != nullptr && inView_) drawCells(bytes + i, take, kPrintable);
    advance(take);
    i += take;
  }
  atLineStart_ = false;
}

// The cells of one row, as the terminal gets them, into the model.
void OutputBuffer::drawCells(const char* bytes, size_t n, bool printable) {
  char masked[256];
  int32_t column = column_;
  while (n > 0) {
    size_t take = n < sizeof masked ? n : sizeof masked;
    if (printable) platform::maskUserBytes(bytes, take, masked, highBytesKept_);
    model_->draw(column, row_, printable ? masked : bytes, take);
    column += static_cast<int32_t>(take);
    bytes += take;
    n -= take;
  }
}

size_t OutputBuffer::roomInRow() const {
  size_t room = static_cast<size_t>(width_ - column_);
  // On the view's bottom row with the last cell held, one column less: width 80 at column 0 leaves
  // 79.
  bool lastCell = lastCellHeld_ && inView_ && row_ + 1 >= height_;
  return lastCell ? room - 1 : room;
}

void OutputBuffer::holdLastCell(char c, bool printable) {
  if (printable) platform::maskUserBytes(&c, 1, &c, highBytesKept_);
  heldCell_ = c;
  hasHeldCell_ = true;
  clipped_ = true;
}

bool OutputBuffer::takeHeldCell(char* c) {
  if (!hasHeldCell_) return false;
  hasHeldCell_ = false;
  *c = heldCell_;
  return true;
}

void OutputBuffer::advance(size_t n) {
  if (n == 0) return;
  pendingWrap_ = false;
  column_ += static_cast<int32_t>(n);
  if (column_ < width_) return;
  column_ = 0;
  pendingWrap_ = true;
  if (inView_ && row_ + 1 >= viewRows()) {
    // The next character would scroll the screen, or reach a row the view
    // may not draw on.
    clipped_ = true;
  } else if (row_ + 1 < height_) {
    // Outside a view on the bottom row the terminal scrolls instead, so the tracked row stays.
    ++row_;
  }
}

void OutputBuffer::lineFeed() {
  // With a wrap pending the terminal's line feed lands where the tracked
  // wrap already put the cursor.
  if (pendingWrap_) {
    pendingWrap_ = false;
  } else if (row_ + 1 < height_) {
    ++row_;
  }
  column_ = 0;
}

void OutputBuffer::carriageReturn() {
  // After a wrap the terminal's cursor still waits on the previous row, which the tracked row
  // already left; a carriage return lands there, so the row steps back.
  if (pendingWrap_ && row_ > 0) --row_;
  pendingWrap_ = false;
  column_ = 0;
}

bool OutputBuffer::placeCursor(int32_t column, int32_t row) {
  inView_ = true;
  pendingWrap_ = false;
  clipped_ = row < 0 || row >= viewRows() || column < 0;
  column_ = column < width_ ? column : width_ - 1;
  row_ = row;
  if (model_ != nullptr && !clipped_) model_->placed(column_, row_);
  return !clipped_;
}

void OutputBuffer::endView() {
  inView_ = false;
  clipped_ = false;
  rowLimit_ = INT32_MAX;
  // A placement may have recorded a row beyond the window; the row is brought back inside it.
  if (row_ >= height_) row_ = height_ - 1;
}

void OutputBuffer::storeBlanks(size_t n) {
  while (n > 0 && !failed_) {
    if (used_ == kSize) flush();
    size_t take = kSize - used_ < n ? kSize - used_ : n;
    std::memset(buffer_ + used_, ' ', take);
    used_ += take;
    n -= take;
  }
}

void OutputBuffer::padToWidth() {
  if (column_ < width_) pad(static_cast<size_t>(width_ - column_));
}

void OutputBuffer::pad(size_t n) {
  if (clipped_ || column_ >= width_ || n == 0) return;
  size_t row = static_cast<size_t>(width_ - column_);
  // n is cut to the rest of the row, then to the room before a held last cell: width 80, column 70
  // and n 20 give 10, or 9 with a blank held.
  if (n > row) n = row;
  size_t room = roomInRow();
  size_t take = n < room ? n : room;
  storeBlanks(take);
  if (model_ != nullptr && inView_) model_->drawBlanks(column_, row_, take);
  advance(take);
  if (take < n) holdLastCell(' ', false);
  atLineStart_ = false;
}
