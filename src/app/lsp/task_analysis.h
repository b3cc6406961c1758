// TaskAnalysis: one check of a task, as --check makes it
// (app/diagnose/checked_task.h), over the editor's texts of the task's
// files that are open and the disk's of the others; or of a rules file
// that no task names, alone, with the tape counts of its first rule. It
// keeps what it loaded (for going to a state, renaming one, and the
// rest: app/lsp/rules_map.h) and its findings as diagnostics: each
// warning and note of --check and a loading failure, about bytes of one
// of the task's files.
#ifndef MULTITAPE_APP_LSP_TASK_ANALYSIS_H_
#define MULTITAPE_APP_LSP_TASK_ANALYSIS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/diagnose/checked_task.h"
#include "app/diagnose/warning_list.h"
#include "app/lsp/document.h"
#include "app/lsp/open_files.h"
#include "app/lsp/text_lines.h"

// The most diagnostics kept for one analysis: an editor shows no more,
// and a file of a million hidden rules stays cheap.
constexpr size_t kMostDiagnostics = 1000;

enum class Severity { kError = 1, kWarning = 2, kInformation = 3 };

struct Diagnostic {
  size_t file;  // its index in TaskAnalysis::files()
  WordSpan about;
  Severity severity;
  std::string message;  // as --check prints it, without its line feed
  std::vector<WarningFix> fixes;
};

// One file of the task as the analysis read it.
struct AnalysedFile {
  AnalysedFile(CheckedFile kind, std::string path, const Text& bytes)
      : kind(kind),
        path(std::move(path)),
        bytes(bytes),
        lines(bytes.data(), static_cast<size_t>(bytes.length())) {}

  CheckedFile kind;
  std::string path;  // normal path; empty: an editor's buffer of no file
  const Text& bytes;
  TextLines lines;
  const Document* document = nullptr;  // open in the editor, or null
  // False for a document of the task that loading did not come to (its
  // bytes are then none): it only shows that the task does not load.
  bool read = true;
  int64_t version = 0;  // the document's, as read
  // For a file read from the disk: its name as the task gives it, and a
  // hash of its bytes, to see whether it changed.
  std::string name;
  uint64_t hash = 0;
};

class TaskAnalysis {
 public:
  // Checks the task of the task directory dir (a normal path). The
  // documents are those open in the editor that belong to the task.
  TaskAnalysis(const std::string& dir, const OpenFiles& open,
               const std::vector<const Document*>& documents);
  // Checks the rules document alone; path is its file's (may be empty).
  TaskAnalysis(const Document& rules, const std::string& path);
  TaskAnalysis(const TaskAnalysis&) = delete;
  TaskAnalysis& operator=(const TaskAnalysis&) = delete;

  // The task directory, or empty for rules alone.
  const std::string& directory() const { return dir_; }
  const CheckedTask& checked() const { return *checked_; }

  const std::vector<AnalysedFile>& files() const { return files_; }
  // The file of that part that was read, or null.
  const AnalysedFile* file(CheckedFile kind) const;
  // The file at a normal path, or null.
  const AnalysedFile* fileAt(const std::string& path) const;
  const AnalysedFile* fileOf(const Document& document) const;

  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

  // Whether a file the analysis read from the disk now holds other bytes
  // (or cannot be read any more).
  bool changedOnDisk() const;

 private:
  void noteFiles(const OpenFiles& open);
  void addFile(CheckedFile kind, const std::string& path, const Text& bytes,
               const std::string& name, const OpenFiles* open);
  void collect(const WarningList& warnings);
  void collectFailure();
  size_t indexOf(CheckedFile kind) const;

  std::string dir_;
  std::unique_ptr<CheckedTask> checked_;
  std::vector<AnalysedFile> files_;
  std::vector<Diagnostic> diagnostics_;
  Text none_;  // the bytes of the documents not read
};

// The task directory a file belongs to (a normal path): one of the
// directories above it whose option file names it, through the task
// file, as the task file, the rules file or the tapes file (or that is
// its option file); then named is set. Else the file's own directory when
// it has an option file whose task file cannot be read (the task's
// failure is worth showing in a rules file there); else empty.
std::string taskDirectoryOf(const std::string& path, const OpenFiles& open,
                            bool* named);

#endif  // MULTITAPE_APP_LSP_TASK_ANALYSIS_H_
