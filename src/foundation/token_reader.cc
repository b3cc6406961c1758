/*
 * Every read starts where the last one stopped. Callers therefore interleave readWord, readInt and
 * readChar in the order their file's layout sets.
 */
#include "foundation/token_reader.h"

void TokenReader::setSource(const Text& source) {
  source_ = &source;
  position_ = 0;
}

void TokenReader::skipBlanks() {
  const char* data = source_->data();
  int32_t length = source_->length();
  while (position_ < length && isBlank(data[position_])) ++position_;
}

TokenReader& TokenReader::readWord(Text& target) {
  int32_t length = source_->length();
  if (position_ >= length) return *this;
  const char* data = source_->data();
  WordSpan word = findWord(data, length, position_);
  position_ = word.end;
  // findWord skips the leading blanks itself, and appendEach adds the whole word with at most one
  // reallocation.
  target.appendEach(data + word.begin, word.end - word.begin);
  return *this;
}

TokenReader& TokenReader::readInt(int32_t& out) {
  out = 0;
  int32_t length = source_->length();
  if (position_ >= length) return *this;
  skipBlanks();
  const char* data = source_->data();
  bool negative = false;
  // "-12x" yields -12 and leaves the position on 'x': value 12 negated is 4294967284 unsigned,
  // which is -12 as int32_t. A '-' with no digits after it yields 0.
  if (position_ < length && data[position_] == '-') {
    negative = true;
    ++position_;
  }
  uint32_t value =
      0;  // unsigned, so overflow wraps without undefined behaviour
  while (position_ < length && isDigit(data[position_])) {
    value = value * 10u + static_cast<uint32_t>(data[position_] - '0');
    ++position_;
  }
  if (negative) value = 0u - value;
  out = static_cast<int32_t>(value);
  return *this;
}

TokenReader& TokenReader::readChar(char& out) {
  out = '\0';
  // No blanks are skipped, so a space or line feed is returned as it stands.
  if (position_ < source_->length()) out = source_->data()[position_++];
  return *this;
}
