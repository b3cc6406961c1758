// TokenReader: a cursor over a Text that hands out blank-separated words,
// signed decimal integers and single raw characters. Blanks are space, tab,
// carriage return and line feed. It never fails: at the end of its source
// every read yields an empty result (nothing appended, 0, NUL) and the
// position stays where it is. Its findWord is the one word scanner of the
// program: whatever looks for words in bytes (the rules' words for an
// explanation, the cases file, the tapes file's extra words) uses it.
#ifndef MULTITAPE_FOUNDATION_TOKEN_READER_H_
#define MULTITAPE_FOUNDATION_TOKEN_READER_H_

#include <cstdint>

#include "foundation/text.h"

// Where a word stands in its bytes: [begin, end). begin == end: no word.
struct WordSpan {
  int32_t begin;
  int32_t end;
};

class TokenReader {
 public:
  // A reader without a source: call setSource before reading.
  TokenReader() : source_(nullptr), position_(0) {}
  // The source is held by reference and must outlive the reading.
  explicit TokenReader(const Text& source) : source_(&source), position_(0) {}

  TokenReader(const TokenReader&) = delete;
  TokenReader& operator=(const TokenReader&) = delete;

  // Points the reader at a source and rewinds it.
  void setSource(const Text& source);
  const Text& source() const { return *source_; }
  int32_t position() const { return position_; }
  bool atEnd() const { return position_ >= source_->length(); }

  // Appends the next word to target (which is not emptied first).
  TokenReader& readWord(Text& target);
  // Stores the next integer: an optional '-' and decimal digits, wrapping
  // modulo 2^32. 0 when there is none; a lone '-' is consumed.
  TokenReader& readInt(int32_t& out);
  // Stores the next raw character, NUL at the end.
  TokenReader& readChar(char& out);

  static bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // The first word of bytes[from, end): its blanks skipped, then the bytes
  // up to the next blank or end. {end, end} when only blanks are left.
  static WordSpan findWord(const char* bytes, int32_t end, int32_t from) {
    int32_t begin = from;
    while (begin < end && isBlank(bytes[begin])) ++begin;
    int32_t after = begin;
    while (after < end && !isBlank(bytes[after])) ++after;
    return WordSpan{begin, after};
  }

 private:
  void skipBlanks();

  const Text* source_;
  int32_t position_;
};

#endif  // MULTITAPE_FOUNDATION_TOKEN_READER_H_
