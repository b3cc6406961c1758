// TextLines: where the lines of a text begin, as an editor counts them for
// the language server protocol: a line ends at a line feed, a carriage
// return followed by a line feed, or a carriage return alone. It turns a
// byte offset into a position (line, and column in the units the editor
// counts) and back. Columns count UTF-16 code units by default, or bytes
// when the editor asks for UTF-8; a byte that is no part of a well-formed
// UTF-8 character counts as one unit, so any bytes have positions.
#ifndef MULTITAPE_APP_LSP_TEXT_LINES_H_
#define MULTITAPE_APP_LSP_TEXT_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ColumnUnit { kUtf16, kUtf8 };

// A place as the protocol gives it: line and column from 0.
struct Position {
  int64_t line = 0;
  int64_t column = 0;
};

class TextLines {
 public:
  explicit TextLines(const std::string& text);
  TextLines(const char* bytes, size_t size);

  size_t lineCount() const { return starts_.size(); }
  // Where line `line` begins (0 <= line < lineCount()).
  size_t lineStart(size_t line) const { return starts_[line]; }
  // The line of the byte at offset (an offset inside a line break counts
  // for the line it ends).
  size_t lineOf(size_t offset) const;

  // The position of a byte offset of bytes (the text this was built on).
  Position positionOf(const char* bytes, size_t size, size_t offset,
                      ColumnUnit unit) const;
  // The byte offset of a position: a line past the last is the end of the
  // text, a column past the end of its line the end of that line (before
  // its line break), negative numbers 0; a column inside a character
  // stands for the character's start.
  size_t offsetOf(const char* bytes, size_t size, Position position,
                  ColumnUnit unit) const;

  // After the bytes [begin, end) of the old text were replaced by
  // `inserted` bytes in `bytes` (the new text), brings the line starts up
  // to date, looking only near the change.
  void replaced(const char* bytes, size_t size, size_t begin, size_t end,
                size_t inserted);

 private:
  // Where the line holding offset ends, before its line break.
  size_t contentEnd(const char* bytes, size_t size, size_t line) const;
  // Adds to `to` each offset in [from, to_end] of the new text at which a
  // line begins.
  static void findStarts(const char* bytes, size_t size, size_t from,
                         size_t last, std::vector<size_t>& to);

  std::vector<size_t> starts_;  // starts_[0] == 0
};

// The bytes of a well-formed UTF-8 character at bytes[at] (1 to 4), or 0
// when the byte is no part of one.
int utf8Length(const char* bytes, size_t size, size_t at);

#endif  // MULTITAPE_APP_LSP_TEXT_LINES_H_
