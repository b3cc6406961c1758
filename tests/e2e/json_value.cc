/*
 * Parses JSON text into a JsonValue tree by recursive descent. A Reader keeps a reference to the
 * text and a cursor offset. read() looks at the next non-blank character and hands off to the
 * object, array, string, literal or number reader, each of which moves the cursor past what it
 * consumed. Any mistake throws std::runtime_error naming the cursor offset, and document() accepts
 * only blanks after the value.
 */
#include "json_value.h"

#include <stdexcept>

namespace e2e {
namespace {

class Reader {
 public:
  // Only a reference to the text is kept, so the string must outlive the Reader; parseJson's
  // temporary Reader ends within the call.
  explicit Reader(const std::string& text) : text_(text) {}

  JsonValue document() {
    JsonValue value = read();
    skipBlanks();
    // For "[1] x" the array ends at offset 3, blanks are skipped, and this fails at offset 4.
    if (at_ != text_.size()) fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at offset " +
                             std::to_string(at_));
  }

  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                  text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  // Every check of the next character also steps over blanks, and an exhausted text fails here, so
  // callers never index past the end.
  char peek() {
    skipBlanks();
    if (at_ == text_.size()) fail("end of text");
    return text_[at_];
  }

  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++at_;
  }

  // Skips no blanks itself and relies on read's peek; it matches a prefix only, so "nullx" reads
  // null and then fails on the trailing 'x'.
  bool literal(const char* word) {
    std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  JsonValue read() {
    JsonValue value;
    char c = peek();
    if (c == '{') {
      value.kind = JsonValue::Kind::kObject;
      readObject(value);
    } else if (c == '[') {
      value.kind = JsonValue::Kind::kArray;
      readArray(value);
    } else if (c == '"') {
      value.kind = JsonValue::Kind::kString;
      value.text = readString();
    } else if (literal("null")) {
    } else if (literal("true")) {
      value.kind = JsonValue::Kind::kBool;
      value.boolean = true;
    } else if (literal("false")) {
      value.kind = JsonValue::Kind::kBool;
    } else {
      value.kind = JsonValue::Kind::kNumber;
      value.text = readNumber();
    }
    return value;
  }

  void readObject(JsonValue& value) {
    expect('{');
    // Handled before the loop so that "{}" does not demand a member name.
    if (peek() == '}') {
      ++at_;
      return;
    }
    for (;;) {
      if (peek() != '"') fail("expected a member name");
      std::string name = readString();
      expect(':');
      // A repeated name is stored twice, in order; operator[] finds the first.
      value.members.emplace_back(name, read());
      if (peek() == '}') break;
      expect(',');
    }
    // Consumes the closing brace that the loop's peek stopped on.
    ++at_;
  }

  void readArray(JsonValue& value) {
    expect('[');
    if (peek() == ']') {
      ++at_;
      return;
    }
    for (;;) {
      value.items.push_back(read());
      if (peek() == ']') break;
      expect(',');
    }
    ++at_;
  }

  std::string readNumber() {
    size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;  // a digit after a leading zero ends up as a mistake
    } else if (!digits()) {
      fail("expected a value");
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) fail("no digits after '.'");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) fail("no digits in the exponent");
    }
    return text_.substr(start, at_ - start);
  }

  bool digits() {
    size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }

  std::string readString() {
    ++at_;  // the opening quote
    std::string bytes;
    for (;;) {
      if (at_ == text_.size()) fail("an unterminated string");
      // Taken as unsigned so that bytes of 0x80 and above are not negative and pass the
      // control-character test.
      unsigned char c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return bytes;
      if (c < 0x20) fail("a control character in a string");
      if (c != '\\') {
        bytes += static_cast<char>(c);
        continue;
      }
      if (at_ == text_.size()) fail("an unterminated escape");
      char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          bytes += e;
          break;
        case 'b':
          bytes += '\b';
          break;
        case 'f':
          bytes += '\f';
          break;
        case 'n':
          bytes += '\n';
          break;
        case 'r':
          bytes += '\r';
          break;
        case 't':
          bytes += '\t';
          break;
        case 'u':
          appendCode(bytes, readHex());
          break;
        default:
          fail("an unknown escape");
      }
    }
  }

  unsigned readHex() {
    // at_ never exceeds the text size here, so the subtraction cannot wrap.
    if (text_.size() - at_ < 4) fail("a short \\u escape");
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      char h = text_[at_++];
      unsigned digit =
          h >= '0' && h <= '9'   ? static_cast<unsigned>(h - '0')
          : h >= 'a' && h <= 'f' ? static_cast<unsigned>(h - 'a' + 10)
          : h >= 'A' && h <= 'F' ? static_cast<unsigned>(h - 'A' + 10)
                                 : 16;
      if (digit == 16) fail("a bad hex digit");
      // The digits "263A" accumulate to 0x263A, and "00e9" to 0xE9.
      code = code * 16 + digit;
    }
    return code;
  }

  static void appendCode(std::string& bytes, unsigned code) {
    // 0xE9 becomes the single byte 0xE9; 0x263A becomes E2 98 BA, from 0xE0|2, 0x80|0x18 and
    // 0x80|0x3A.
    if (code < 0x100) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xC0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes += static_cast<char>(0xE0 | (code >> 12));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  const std::string& text_;
  size_t at_ = 0;
};

}  // namespace

// A linear search that returns the first member of that name.
const JsonValue& JsonValue::operator[](const std::string& name) const {
  for (const auto& member : members) {
    if (member.first == name) return member.second;
  }
  throw std::runtime_error("JSON: no member \"" + name + "\"");
}

std::vector<std::string> JsonValue::names() const {
  std::vector<std::string> list;
  for (const auto& member : members) list.push_back(member.first);
  return list;
}

JsonValue parseJson(const std::string& document) {
  return Reader(document).document();
}

}  // namespace e2e
