// A small, strict JSON reader for the tests of the batch report: RFC 8259
// documents (no comments, no trailing commas, no raw control characters in
// strings, nothing after the value). A string's \uXXXX escape below 0x100
// becomes that one byte, as the report writes bytes; others become UTF-8.
#ifndef MULTITAPE_TESTS_E2E_JSON_VALUE_H_
#define MULTITAPE_TESTS_E2E_JSON_VALUE_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // kNumber: as written; kString: the bytes
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;  // in order

  bool isNull() const { return kind == Kind::kNull; }
  // The member of that name; throws std::runtime_error when there is none.
  const JsonValue& operator[](const std::string& name) const;
  // The member names, in order.
  std::vector<std::string> names() const;
};

// Reads a whole document; throws std::runtime_error naming the offset of
// the first mistake.
JsonValue parseJson(const std::string& document);

}  // namespace e2e

#endif  // MULTITAPE_TESTS_E2E_JSON_VALUE_H_
