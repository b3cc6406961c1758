/*
 * Keeps an open editor document's text and its line index in step. They are rebuilt together on a
 * full replace and updated incrementally on a range edit.
 */
#include "app/lsp/document.h"

#include <utility>

Document::Document(std::string uri, std::string text, int64_t version)
    : uri_(std::move(uri)),
      text_(std::move(text)),
      version_(version),
      lines_(text_) {}

void Document::setText(std::string text, int64_t version) {
  text_ = std::move(text);
  version_ = version;
  lines_ = TextLines(text_);
}

void Document::replace(Position from, Position to, const std::string& with,
                       ColumnUnit unit) {
  // Both offsets are computed before the text changes, because they are measured against the old
  // lines.
  size_t begin = offsetOf(from, unit);
  size_t end = offsetOf(to, unit);
  if (end < begin) std::swap(begin, end);
  text_.replace(begin, end - begin, with);
  // The line index is patched around the edited range instead of being rescanned.
  lines_.replaced(text_.data(), text_.size(), begin, end, with.size());
}
