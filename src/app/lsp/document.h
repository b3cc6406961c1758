// Document: a file open in the editor, as the editor has it (not as it is
// on disk): its text, its version and where its lines begin. Changes come
// as the protocol sends them: the whole text, or a range replaced.
#ifndef MULTITAPE_APP_LSP_DOCUMENT_H_
#define MULTITAPE_APP_LSP_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/lsp/text_lines.h"

class Document {
 public:
  Document(std::string uri, std::string text, int64_t version);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& uri() const { return uri_; }
  const std::string& text() const { return text_; }
  int64_t version() const { return version_; }
  const TextLines& lines() const { return lines_; }

  // The whole text replaced.
  void setText(std::string text, int64_t version);
  // The text from `from` up to `to` replaced by `with` (positions in the
  // editor's units; they may stand in either order).
  void replace(Position from, Position to, const std::string& with,
               ColumnUnit unit);
  void setVersion(int64_t version) { version_ = version; }

  Position positionOf(size_t offset, ColumnUnit unit) const {
    return lines_.positionOf(text_.data(), text_.size(), offset, unit);
  }
  size_t offsetOf(Position position, ColumnUnit unit) const {
    return lines_.offsetOf(text_.data(), text_.size(), position, unit);
  }

 private:
  std::string uri_;  // as the editor names it
  std::string text_;
  int64_t version_;
  TextLines lines_;
};

#endif  // MULTITAPE_APP_LSP_DOCUMENT_H_
