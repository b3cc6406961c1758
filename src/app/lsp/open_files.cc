/*
 * Maps normal file paths to the editor's open documents, and serves a task's file reads from them.
 * OpenFilesReader hands out a FileReader whose context is the reader itself. Its read looks up
 * each requested name under the reader's directory and copies that document's text. When alone is
 * set, it copies that one document for every name instead.
 */
#include "app/lsp/open_files.h"

#include <cstring>
#include <utility>

#include "app/lsp/file_uri.h"
#include "foundation/text_conversion.h"

void OpenFiles::add(const std::string& path, const Document* document) {
  if (!path.empty()) byPath_[path] = document;
}

void OpenFiles::remove(const std::string& path) {
  byPath_.erase(path);
}

const Document* OpenFiles::find(const std::string& path) const {
  auto found = byPath_.find(path);
  return found == byPath_.end() ? nullptr : found->second;
}

bool copyText(const Document& document, Text& content) {
  const std::string& text = document.text();
  // Keeps 10 bytes of room past the text, so that the reserve of n + 10 and the zero written at n
  // both fit within kMaxTextCapacity.
  if (text.size() > static_cast<size_t>(kMaxTextCapacity - 10)) return false;
  int32_t n = static_cast<int32_t>(text.size());
  content.setLength(0);
  content.reserve(n + 10);
  std::memcpy(content.data(), text.data(), text.size());
  content.setLength(n);
  *content.at(n) = '\0';
  return true;
}

OpenFilesReader::OpenFilesReader(const OpenFiles& open, std::string dir,
                                 const Document* alone)
    : open_(open), dir_(std::move(dir)), alone_(alone), reader_{read, this} {}

bool OpenFilesReader::read(const void* context, const Text& name,
                           Text& content) {
  const OpenFilesReader& self = *static_cast<const OpenFilesReader*>(context);
  if (self.alone_ != nullptr) return copyText(*self.alone_, content);
  const Document* document =
      self.open_.find(pathInDirectory(self.dir_, nameOf(name)));
  // A name that no open document matches gives false, as a file that cannot be read would.
  return document != nullptr && copyText(*document, content);
}
