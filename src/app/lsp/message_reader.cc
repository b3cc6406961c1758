/*
 * Splits a byte stream into message bodies. add appends bytes to buffer_, first dropping any bytes
 * still owed to a body that was too large. next reads from at_: it looks for the header's empty
 * line, reads the Content-Length and then waits for that many body bytes. length_ keeps the
 * awaited length between calls, so each header is parsed only once. compact drops the bytes
 * already taken once they make up at least half the buffer.
 */
#include "app/lsp/message_reader.h"

#include <algorithm>
#include <cstring>

namespace {

// Only ASCII capitals are folded, on both sides; every other byte must match exactly.
bool equalsIgnoringCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// The number of a "Content-Length:" line's value: digits between blanks;
// -1 when it is not one, a number past kMostMessageBytes as that + 1.
int64_t lengthValue(const char* bytes, size_t n) {
  size_t i = 0;
  while (i < n && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
  size_t digits = i;
  uint64_t value = 0;
  // The value is clamped at kMostMessageBytes + 1 after each digit, so a long run of digits cannot
  // overflow and still reads as too large; for example "  42 " gives 42 and "4 2" gives -1.
  for (; i < n && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    value =
        std::min<uint64_t>(value * 10 + static_cast<uint64_t>(bytes[i] - '0'),
                           kMostMessageBytes + 1);
  }
  // A value with no digit, such as an empty one, is not a length.
  if (i == digits) return -1;
  while (i < n && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
  return i == n ? static_cast<int64_t>(value) : -1;
}

}  // namespace

void MessageReader::add(const char* bytes, size_t n) {
  // Bytes owed to a too-large body are dropped before buffering, so such a body never fills the
  // buffer; for example, skipping_ 100 with n 30 drops all 30 bytes and leaves 70 owed.
  if (skipping_ > 0) {
    size_t skip = static_cast<size_t>(std::min<uint64_t>(skipping_, n));
    skipping_ -= skip;
    bytes += skip;
    n -= skip;
  }
  buffer_.append(bytes, n);
}

void MessageReader::compact() {
  // Erases only when the taken bytes are at least half the buffer: at_ 10 of size 15 erases, while
  // at_ 10 of size 30 does not.
  if (at_ > 0 && at_ * 2 >= buffer_.size()) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
}

size_t MessageReader::headerEnd() const {
  // The search starts at at_, and the result points past the four bytes, where the body begins.
  size_t found = buffer_.find("\r\n\r\n", at_);
  return found == std::string::npos ? found : found + 4;
}

int64_t MessageReader::contentLength(size_t end) const {
  static const char kName[] = "content-length:";
  const size_t nameLength = sizeof kName - 1;
  int64_t length = -1;
  // Every header line has its own CRLF before the final empty line, so find does not fail here; a
  // later Content-Length line overrides an earlier one, and an unreadable later one sets the
  // result back to -1.
  for (size_t line = at_; line < end - 2;) {
    size_t lineEnd = buffer_.find("\r\n", line);
    if (lineEnd - line > nameLength &&
        equalsIgnoringCase(buffer_.data() + line, kName, nameLength)) {
      length = lengthValue(buffer_.data() + line + nameLength,
                           lineEnd - line - nameLength);
    }
    line = lineEnd + 2;
  }
  return length;
}

MessageReader::Next MessageReader::next(std::string* body) {
  // length_ >= 0 means a header was already read and only its body is awaited.
  if (length_ < 0) {
    size_t end = headerEnd();
    if (end == std::string::npos) {
      // Up to kMostHeaderBytes without the empty line may still be a header that is arriving.
      if (buffer_.size() - at_ <= kMostHeaderBytes) return Next::kNeedMore;
      // No header this long: pass it over, but for what may begin the
      // empty line that ends it.
      at_ = buffer_.size() - 3;
      compact();
      return Next::kBadHeader;
    }
    int64_t length = contentLength(end);
    // The header is taken whether or not its length can be read, so a bad header is reported once
    // and reading resumes after its empty line.
    at_ = end;
    if (length < 0) {
      compact();
      return Next::kBadHeader;
    }
    // A length of kMostMessageBytes + 1 arrives clamped like that; with 100 body bytes buffered,
    // those 100 are taken now and the rest go to skipping_, for add to drop.
    if (static_cast<uint64_t>(length) > kMostMessageBytes) {
      // Pass over the bytes of the body there are, then those to come.
      uint64_t here = std::min<uint64_t>(buffer_.size() - at_,
                                         static_cast<uint64_t>(length));
      at_ += static_cast<size_t>(here);
      skipping_ = static_cast<uint64_t>(length) - here;
      compact();
      return Next::kTooLarge;
    }
    // Kept across calls, so that a call made while the body is incomplete goes straight to waiting
    // for it.
    length_ = length;
  }
  if (buffer_.size() - at_ < static_cast<size_t>(length_)) {
    return Next::kNeedMore;
  }
  body->assign(buffer_, at_, static_cast<size_t>(length_));
  at_ += static_cast<size_t>(length_);
  // Reset so that the following call reads a new header.
  length_ = -1;
  compact();
  return Next::kMessage;
}

std::string framed(const std::string& body) {
  // The only header line is Content-Length, the body's size in bytes, which is what MessageReader
  // reads back.
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
