/*
 * Finds the task directory a file belongs to and runs one check of it, turning warnings and a
 * loading failure into diagnostics tied to the task's files. taskDirectoryOf walks up the
 * directories, loading each one's option and task files through the open documents to see whether
 * they name the file. The first TaskAnalysis constructor enters the task directory, loads and
 * checks the task with an OpenFilesReader, returns to the start directory, then records the files
 * read and any open documents loading never reached. The second constructor checks a rules
 * document alone. changedOnDisk later rehashes the files read from the disk.
 */
#include "app/lsp/task_analysis.h"

#include <utility>

#include "app/lsp/file_uri.h"
#include "app/task/task_explanations.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "foundation/text_conversion.h"
#include "platform/platform.h"

namespace {

// How many directories above a document's are looked at for its task.
const int kMostLevels = 16;

const char kOptionName[] = ".\\work\\option.txt";

// A file's name as a Text reads it: the bytes cannot hold the characters
// a name is refused for.
std::string plainName(const std::string& path) {
  // rfind gives npos when there is no slash, and npos + 1 wraps to 0, so the whole path is kept.
  std::string name = path.substr(path.rfind('/') + 1);
  for (char& c : name) {
    for (const char* refused = kRefusedCharacters; *refused != '\0';
         ++refused) {
      if (c == *refused) c = '_';
    }
  }
  // An empty path, or one ending in a slash, falls back to a fixed name.
  return name.empty() ? "rules.txt" : name;
}

std::string withoutLastFeed(std::string text) {
  // Drops only one trailing line feed; a text ending in two keeps the first.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// What the option file and the task file of the directory name.
struct TaskNames {
  int read = 0;  // 0: no option file; 1: the option file; 2: the task file too
  std::string option, task, rules, tapes;  // normal paths
};

TaskNames namesOfTask(const std::string& dir, const OpenFiles& open) {
  TaskNames names;
  // Loading opens names relative to the current directory, so the directory is entered first.
  // taskDirectoryOf returns to the start directory once, after its walk.
  if (!platform::enterDirectory(dir.c_str())) return names;
  OpenFilesReader reader(open, dir);
  Task task;
  task.reader = reader.reader();
  TaskFiles files;
  const char* failed = nullptr;
  try {
    // Only the names are wanted, so the tapes are skipped. A failure after the option file still
    // leaves the names read so far in files.
    loadTask(task, TapesFile::kSkip, &files);
  } catch (const Failure& failure) {
    failed = failure.message();
  }
  // Compares pointers: a failure is recognised by its message being the failure constant itself,
  // not by equal text.
  if (failed == failure::kNoOptionFile) return names;
  // With itemsEnd < 0 the task file's items were not read, so only the option and task file names
  // are known.
  names.read = files.itemsEnd < 0 ? 1 : 2;
  names.option = pathInDirectory(dir, kOptionName);
  names.task = pathInDirectory(dir, nameOf(files.taskName));
  if (names.read == 2) {
    names.rules = pathInDirectory(dir, nameOf(task.rulesName));
    names.tapes = pathInDirectory(dir, nameOf(files.tapesName));
  }
  return names;
}

// A file's bytes as a 64-bit FNV-1a hash, to see whether it changed.
uint64_t hashOf(const char* bytes, size_t n) {
  uint64_t hash = 14695981039346656037u;
  for (size_t i = 0; i < n; ++i) {
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211u;
  }
  return hash;
}

}  // namespace

std::string taskDirectoryOf(const std::string& path, const OpenFiles& open,
                            bool* named) {
  *named = false;
  std::string fallback;
  std::string dir = parentPath(path);
  // Stops after kMostLevels directories, at the root (where the parent equals the directory), or
  // at once for an empty path.
  for (int level = 0; level < kMostLevels && !path.empty(); ++level) {
    TaskNames names = namesOfTask(dir, open);
    // The nearest directory that names the file wins. For example, a rules file two levels down
    // that a task above names is found at level 2.
    if (names.read > 0 && (path == names.option || path == names.task ||
                           path == names.rules || path == names.tapes)) {
      *named = true;
      fallback = dir;
      break;
    }
    // Only the file's own directory can be the fallback, when it has an option file but its task
    // file was not read.
    if (names.read == 1 && level == 0) fallback = dir;
    std::string up = parentPath(dir);
    if (up == dir) break;
    dir = up;
  }
  // namesOfTask leaves the current directory wherever it last entered, so the start directory is
  // restored once here.
  platform::enterStartDirectory();
  return fallback;
}

TaskAnalysis::TaskAnalysis(const std::string& dir, const OpenFiles& open,
                           const std::vector<const Document*>& documents)
    : dir_(dir), checked_(new CheckedTask) {
  WarningList warnings;
  warnings.keepAtMost(kMostDiagnostics);
  CheckedTask& checked = *checked_;
  if (platform::enterDirectory(dir.c_str())) {
    OpenFilesReader reader(open, dir);
    checked.task.reader = reader.reader();
    loadCheckedTask(checked, warnings);
    if (!checked.failure) warnAboutLoadedTask(checked, warnings, false);
    // The reader lives on this block's stack, so the task must not keep a pointer to it past the
    // block.
    checked.task.reader = nullptr;
  } else {
    // The directory is gone: as if its option file were.
    checked.failure =
        Failure(failure::kNoOptionFile, explainOptionFile(dir.c_str()));
  }
  platform::enterStartDirectory();
  noteFiles(open);
  // Open documents the load did not reach get an entry with no bytes and read false. indexOf skips
  // them for warnings, but collectFailure can still mark them.
  for (const Document* document : documents) {
    if (fileOf(*document) != nullptr) continue;
    std::string path;
    pathOfUri(document->uri(), &path);
    // bytes refers to none_, a member, because AnalysedFile holds its bytes by reference and the
    // entry must stay valid as long as this analysis.
    files_.emplace_back(CheckedFile::kRules, normalPath(path), none_);
    files_.back().document = document;
    files_.back().version = document->version();
    files_.back().read = false;
  }
  collect(warnings);
  collectFailure();
}

TaskAnalysis::TaskAnalysis(const Document& rules, const std::string& path)
    : checked_(new CheckedTask) {
  WarningList warnings;
  warnings.keepAtMost(kMostDiagnostics);
  CheckedTask& checked = *checked_;
  OpenFiles none;
  // With alone set, every read yields this document, whatever name is asked for.
  OpenFilesReader reader(none, std::string(), &rules);
  checked.task.reader = reader.reader();
  Text name(plainName(path).c_str());
  bool loaded = loadRulesAlone(checked, name, warnings);
  if (loaded && !checked.failure) warnAboutLoadedTask(checked, warnings, false);
  checked.task.reader = nullptr;
  // Added after loading because rulesText is filled by it; the entry refers to that buffer.
  files_.emplace_back(CheckedFile::kRules, path, checked.task.rulesText);
  files_.back().document = &rules;
  files_.back().version = rules.version();
  collect(warnings);
  collectFailure();
  // With no load and no rules text there is nothing to point at. With text but no load, a note at
  // offset 0 says why the file was not checked.
  if (!loaded && !checked.task.rulesText.hasBuffer()) return;
  if (!loaded) {
    diagnostics_.push_back(Diagnostic{
        0,
        WordSpan{0, 0},
        Severity::kInformation,
        "no task directory names this rules file, and its first rule does "
        "not give the tape counts (its moves give the tapes, the commas of "
        "its writes the work tapes), so it is not checked: open it in its "
        "task directory, or begin it with a rule.",
        {}});
  }
}

void TaskAnalysis::addFile(CheckedFile kind, const std::string& path,
                           const Text& bytes, const std::string& name,
                           const OpenFiles* open) {
  files_.emplace_back(kind, path, bytes);
  AnalysedFile& file = files_.back();
  // An open document is tracked by its version. A file read from the disk is tracked by its name
  // and a hash, which changedOnDisk rechecks.
  file.document = open != nullptr ? open->find(path) : nullptr;
  if (file.document != nullptr) {
    file.version = file.document->version();
  } else {
    file.name = name;
    file.hash = hashOf(bytes.data(), static_cast<size_t>(bytes.length()));
  }
}

void TaskAnalysis::noteFiles(const OpenFiles& open) {
  const CheckedTask& checked = *checked_;
  const TaskFiles& files = checked.files;
  const char* failed = checked.failure ? checked.failure->message() : nullptr;
  if (failed == failure::kNoOptionFile) return;
  addFile(CheckedFile::kOption, pathInDirectory(dir_, kOptionName),
          files.option, kOptionName, &open);
  if (files.itemsEnd < 0) return;
  std::string taskName = nameOf(files.taskName);
  addFile(CheckedFile::kTask, pathInDirectory(dir_, taskName), files.task,
          taskName, &open);
  // The tapes file is added unless loading stopped at the tape count, or could not open a file
  // before the task was read.
  bool tapesUnread = failed == failure::kTapeCount ||
                     (failed == failure::kCannotOpen && !checked.taskRead);
  if (!tapesUnread) {
    std::string tapesName = nameOf(files.tapesName);
    addFile(CheckedFile::kTapes, pathInDirectory(dir_, tapesName), files.tapes,
            tapesName, &open);
  }
  // The rules file is added only when the task was read and no file failed to open.
  if (checked.taskRead && failed != failure::kCannotOpen) {
    std::string rulesName = nameOf(checked.task.rulesName);
    addFile(CheckedFile::kRules, pathInDirectory(dir_, rulesName),
            checked.task.rulesText, rulesName, &open);
  }
}

const AnalysedFile* TaskAnalysis::file(CheckedFile kind) const {
  size_t index = indexOf(kind);
  // indexOf answers files_.size() when no entry matches, which becomes null here.
  return index < files_.size() ? &files_[index] : nullptr;
}

size_t TaskAnalysis::indexOf(CheckedFile kind) const {
  for (size_t i = 0; i < files_.size(); ++i) {
    // Only read entries count, so the empty entries for unreached documents are never a warning's
    // or a failure's target.
    if (files_[i].read && files_[i].kind == kind) return i;
  }
  return files_.size();
}

const AnalysedFile* TaskAnalysis::fileAt(const std::string& path) const {
  for (const AnalysedFile& file : files_) {
    if (!path.empty() && file.path == path) return &file;
  }
  return nullptr;
}

const AnalysedFile* TaskAnalysis::fileOf(const Document& document) const {
  for (const AnalysedFile& file : files_) {
    if (file.document == &document) return &file;
  }
  return nullptr;
}

void TaskAnalysis::collect(const WarningList& warnings) {
  for (const WarningList::Warning& warning : warnings.kept()) {
    size_t index = indexOf(warning.file);
    // Warnings about a part that has no read entry are dropped.
    if (index == files_.size()) continue;
    diagnostics_.push_back(
        Diagnostic{index, warning.about,
                   warning.note ? Severity::kInformation : Severity::kWarning,
                   withoutLastFeed(warning.text.bytes()), warning.fixes});
  }
}

void TaskAnalysis::collectFailure() {
  const CheckedTask& checked = *checked_;
  if (!checked.failure) return;
  std::string message = checked.failure->message();
  std::string explained =
      message + "\n" + withoutLastFeed(checked.failure->explanation().bytes());
  CheckedFile where;
  WordSpan word;
  // placed is files_.size() when the failure has no place or its file was not read; the failure
  // then shows only on the open documents.
  size_t placed =
      placeOfFailure(checked, &where, &word) ? indexOf(where) : files_.size();
  if (placed < files_.size()) {
    diagnostics_.push_back(
        Diagnostic{placed, word, Severity::kError, explained, {}});
  }
  // Each document open in the editor that the failure is not in says that
  // the task does not load, and why, on its first line.
  for (size_t i = 0; i < files_.size(); ++i) {
    // Skips files not open in the editor, and the file that already carries the error.
    if (files_[i].document == nullptr || i == placed) continue;
    diagnostics_.push_back(Diagnostic{i,
                                      WordSpan{0, 0},
                                      Severity::kError,
                                      "the task does not load: " + explained,
                                      {}});
  }
}

bool TaskAnalysis::changedOnDisk() const {
  // Rules checked alone read nothing from the disk, so nothing here can change.
  if (dir_.empty()) return false;
  bool changed = false;
  // A directory that can no longer be entered counts as a change.
  if (!platform::enterDirectory(dir_.c_str())) return true;
  for (const AnalysedFile& file : files_) {
    // Open documents and entries without a name are skipped; they are tracked by version instead.
    if (file.document != nullptr || file.name.empty()) continue;
    Text content;
    bool read = readWholeFile(content, Text(file.name.c_str()));
    if (!read || hashOf(content.data(),
                        static_cast<size_t>(content.length())) != file.hash) {
      changed = true;
      break;
    }
  }
  platform::enterStartDirectory();
  return changed;
}
