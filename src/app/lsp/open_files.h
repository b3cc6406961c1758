// OpenFiles: the documents open in the editor by the normal path of their
// file (app/lsp/file_uri.h), so that loading a task reads the editor's
// text of each file that is open in place of what is on the disk.
#ifndef MULTITAPE_APP_LSP_OPEN_FILES_H_
#define MULTITAPE_APP_LSP_OPEN_FILES_H_

#include <map>
#include <string>

#include "app/lsp/document.h"
#include "app/task/task.h"
#include "foundation/text.h"

class OpenFiles {
 public:
  OpenFiles() = default;
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;

  void add(const std::string& path, const Document* document);
  void remove(const std::string& path);
  // The document of the file at path, or null.
  const Document* find(const std::string& path) const;

 private:
  std::map<std::string, const Document*> byPath_;
};

// Copies the document's text into content as a file read whole is kept;
// false when it is too long for a Text.
bool copyText(const Document& document, Text& content);

// A task's reader (app/task/task.h) over the open files: a name is taken
// relative to the directory `dir` (a normal path), as the run would open
// it there. With `alone` set, every file read is that document.
class OpenFilesReader {
 public:
  OpenFilesReader(const OpenFiles& open, std::string dir,
                  const Document* alone = nullptr);
  OpenFilesReader(const OpenFilesReader&) = delete;
  OpenFilesReader& operator=(const OpenFilesReader&) = delete;

  const FileReader* reader() const { return &reader_; }

 private:
  static bool read(const void* context, const Text& name, Text& content);

  const OpenFiles& open_;
  std::string dir_;
  const Document* alone_;
  FileReader reader_;
};

#endif  // MULTITAPE_APP_LSP_OPEN_FILES_H_
