#include "app/print/quoting.h"

std::string counted(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void cutToQuoteLimit(Printout& out, const char* bytes, int32_t n) {
  out.fileBytes(bytes, n < kQuoteLimit ? n : kQuoteLimit);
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

void quoteRule(Printout& out, const StateGroup& group, const Transition& rule) {
  std::string text(group.name.data(), static_cast<size_t>(group.name.length()));
  text += ' ';
  text.append(rule.listingText.data(),
              static_cast<size_t>(rule.listingText.length()));
  quote(out, text.data(), static_cast<int32_t>(text.size()));
}

void quoteName(Printout& out, const Text& name) {
  int32_t n = 0;
  while (n < name.length() && name.data()[n] != '\0') ++n;
  quote(out, name.data(), n);
}
