/*
 * Finds line starts by testing each offset against the byte before it, keeps them sorted in
 * starts_ with starts_[0] == 0, and maps byte offsets to protocol positions and back by walking
 * one line's characters with utf8Length. The constructor scans the whole text once. replaced
 * rescans only a window around an edit and shifts the later starts by the change in length. Every
 * method that takes bytes expects the text the starts were last brought up to date for.
 */
#include "app/lsp/text_lines.h"

#include <algorithm>

namespace {

bool continuation(const char* bytes, size_t size, size_t at,
                  unsigned char low = 0x80, unsigned char high = 0xBF) {
  // Past the end of the text no continuation byte follows, so a character cut off by the end
  // counts as malformed.
  if (at >= size) return false;
  unsigned char c = static_cast<unsigned char>(bytes[at]);
  return c >= low && c <= high;
}

// Needs 1 <= at <= size. In CR LF only the offset after the LF starts a line, and at == size can
// start an empty last line, as after a final LF.
bool beginsLine(const char* bytes, size_t size, size_t at) {
  char before = bytes[at - 1];
  return before == '\n' ||
         (before == '\r' && (at == size || bytes[at] != '\n'));
}

// The units of the character at bytes[at], and its bytes.
size_t unitsAt(const char* bytes, size_t size, size_t at, ColumnUnit unit,
               size_t* length) {
  // A malformed byte counts as one byte and one unit, so every walk over characters always moves
  // forward.
  int n = utf8Length(bytes, size, at);
  *length = n == 0 ? 1 : static_cast<size_t>(n);
  if (unit == ColumnUnit::kUtf8) return *length;
  // In UTF-16 only a four-byte character needs two code units (a surrogate pair); every other
  // character, and each malformed byte, is one.
  return n == 4 ? 2 : 1;
}

}  // namespace

int utf8Length(const char* bytes, size_t size, size_t at) {
  unsigned char c = static_cast<unsigned char>(bytes[at]);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return continuation(bytes, size, at + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // E0 needs a second byte from A0 up, which rules out overlong three-byte forms, and ED stops
    // at 9F, which rules out the UTF-16 surrogate range.
    unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
    unsigned char high = c == 0xED ? 0x9F : 0xBF;
    return continuation(bytes, size, at + 1, low, high) &&
                   continuation(bytes, size, at + 2)
               ? 3
               : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    // F0 needs 90 or more, which rules out overlong forms, and F4 stops at 8F, so nothing passes
    // U+10FFFF.
    unsigned char low = c == 0xF0 ? 0x90 : 0x80;
    unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
    return continuation(bytes, size, at + 1, low, high) &&
                   continuation(bytes, size, at + 2) &&
                   continuation(bytes, size, at + 3)
               ? 4
               : 0;
  }
  // Continuation bytes, C0, C1 and F5 to FF never begin a character.
  return 0;
}

TextLines::TextLines(const std::string& text)
    : TextLines(text.data(), text.size()) {}

TextLines::TextLines(const char* bytes, size_t size) {
  starts_.push_back(0);
  findStarts(bytes, size, 1, size, starts_);
}

void TextLines::findStarts(const char* bytes, size_t size, size_t from,
                           size_t last, std::vector<size_t>& to) {
  last = std::min(last, size);
  // The scan starts at 1 at the earliest, because offset 0 has no byte before it for beginsLine to
  // read; starts are appended in ascending order.
  for (size_t at = std::max<size_t>(from, 1); at <= last; ++at) {
    if (beginsLine(bytes, size, at)) to.push_back(at);
  }
}

size_t TextLines::lineOf(size_t offset) const {
  auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<size_t>(after - starts_.begin()) - 1;
}

size_t TextLines::contentEnd(const char* bytes, size_t size,
                             size_t line) const {
  // The last line has no line break, so its content runs to the end of the text.
  if (line + 1 >= starts_.size()) return size;
  size_t end = starts_[line + 1];
  if (bytes[end - 1] == '\n') {
    --end;
    if (end > starts_[line] && bytes[end - 1] == '\r') --end;
  } else {
    --end;  // a carriage return alone
  }
  return end;
}

Position TextLines::positionOf(const char* bytes, size_t size, size_t offset,
                               ColumnUnit unit) const {
  offset = std::min(offset, size);
  size_t line = lineOf(offset);
  Position position;
  position.line = static_cast<int64_t>(line);
  for (size_t at = starts_[line]; at < offset;) {
    size_t length;
    size_t units = unitsAt(bytes, size, at, unit, &length);
    // An offset inside a multi-byte character stops the walk before that character, so the column
    // is the character's start: offset 1 inside the bytes C3 A9 gives column 0.
    if (at + length > offset) break;
    position.column += static_cast<int64_t>(units);
    at += length;
  }
  return position;
}

size_t TextLines::offsetOf(const char* bytes, size_t size, Position position,
                           ColumnUnit unit) const {
  if (position.line < 0) return 0;
  if (static_cast<uint64_t>(position.line) >= starts_.size()) return size;
  size_t line = static_cast<size_t>(position.line);
  size_t end = contentEnd(bytes, size, line);
  size_t at = starts_[line];
  int64_t left = position.column;
  // The walk stops at the content end, so a column past the line's end, or inside its line break,
  // lands before the break; a zero or negative column gives the line's start.
  while (at < end && left > 0) {
    size_t length;
    int64_t units =
        static_cast<int64_t>(unitsAt(bytes, size, at, unit, &length));
    // A column in the middle of a surrogate pair (left 1, units 2) stops at the character's start.
    if (units > left) break;
    left -= units;
    at += length;
  }
  return std::min(at, end);
}

void TextLines::replaced(const char* bytes, size_t size, size_t begin,
                         size_t end, size_t inserted) {
  // A line start depends on the byte before it and the byte at it, so the
  // starts before `begin` stand, those after the old `end` + 1 move with
  // the bytes after the change, and those between are found anew.
  std::vector<size_t> starts;
  starts.reserve(starts_.size() + 16);
  // A start equal to begin is dropped as well, because the byte at begin changed.
  auto keptBefore = std::lower_bound(starts_.begin(), starts_.end(), begin);
  starts.assign(starts_.begin(), keptBefore);
  // When begin is 0 nothing is kept, and 0 is put back so that starts_[0] == 0 still holds.
  if (starts.empty()) starts.push_back(0);
  // The new window [begin, begin + inserted + 1] matches the old [begin, end + 1]. For example,
  // old "ab" with begin 1, end 1 and inserted 1 (an LF) gives the new text "a LF b" and starts {0,
  // 2}.
  findStarts(bytes, size, begin, begin + inserted + 1, starts);
  auto movedFrom = std::upper_bound(starts_.begin(), starts_.end(), end + 1);
  for (auto it = movedFrom; it != starts_.end(); ++it) {
    // Each later start shifts by inserted - (end - begin). Written in this order, the unsigned
    // arithmetic stays non-negative because *it > end. For example, start 5 after [1, 3) is
    // replaced by 4 bytes becomes 5 - 3 + 1 + 4 = 7.
    starts.push_back(*it - end + begin + inserted);
  }
  starts_.swap(starts);
}
