/*
 * Formats counts and numbers for messages, and quotes user bytes into a Printout: the quote marks
 * and any "..." go in as program text and only the quoted bytes go in as user bytes.
 */
#include "app/print/quoting.h"

#include "foundation/text_conversion.h"

std::string counted(int64_t n, const char* one, const char* many) {
  // Only exactly 1 takes the singular noun: 0 gives "0 tapes".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string withThousands(int64_t n) {
  std::string digits = std::to_string(n);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose count of remaining digits, itself included, is a
    // multiple of three: "1234567" has 7 digits, so commas land before indexes 1 and 4, giving
    // 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string countedWithThousands(int64_t n, const char* one, const char* many) {
  return withThousands(n) + " " + (n == 1 ? one : many);
}

void cutToQuoteLimit(Printout& out, const char* bytes, int32_t n) {
  // A 150-byte input shows its first 100 bytes and then "..."; exactly 100 bytes are shown whole
  // with no marker.
  out.userBytes(bytes, n < kQuoteLimit ? n : kQuoteLimit);
  if (n > kQuoteLimit) out.programText("...");
}

void quote(Printout& out, const char* bytes, int32_t n) {
  out.programText("'");
  cutToQuoteLimit(out, bytes, n);
  out.programText("'");
}

void quote(Printout& out, const Text& text) {
  quote(out, text.data(), text.length());
}

void quote(Printout& out, const std::string& bytes) {
  quote(out, bytes.data(), static_cast<int32_t>(bytes.size()));
}

void quoteRule(Printout& out, const StateGroup& group, const Transition& rule) {
  // The group name and the rule's listing text are joined by one space and quoted as one, so the
  // cut at kQuoteLimit counts both together.
  quote(out, stringOf(group.name) + ' ' + stringOf(rule.listingText));
}

void quoteName(Printout& out, const Text& name) {
  quote(out, nameOf(name));
}
