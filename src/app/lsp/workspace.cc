/*
 * Tracks each open document by URI, with the key of its check and a wait given by waiting, due and
 * since, and builds TaskAnalysis checks into units_, keyed "task " plus a directory or "alone "
 * plus a URI. open, changed and close set when checks are due. nextDue gives the next due time,
 * and runDue runs the checks that are due and, every kDiskLookTime, looks for files changed on
 * disk. Each check adds its key to made_, and each URI whose findings go away joins cleared_.
 * takeMade, notePublished and takeCleared pass these on so that findings are published and
 * removed.
 */
#include "app/lsp/workspace.h"

#include <algorithm>
#include <utility>

#include "app/lsp/file_uri.h"

namespace {

bool endsWith(const std::string& text, const char* end) {
  std::string tail(end);
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool Workspace::isRules(const OpenDocument& open) const {
  // A document counts as a rules file by its language id or by a .mtr path; with no file path,
  // only the language id can decide.
  return open.languageId == "multitape" || endsWith(open.path, ".mtr");
}

void Workspace::open(const std::string& uri, const std::string& languageId,
                     std::string text, int64_t version, Clock::time_point now) {
  OpenDocument& open = documents_[uri];
  // On a reopen, the old document leaves openFiles_ before reset destroys it, since add was given
  // its raw pointer. The entry's unit key survives, so the next check can let go of the old check.
  if (open.document) openFiles_.remove(open.path);
  open.document.reset(new Document(uri, std::move(text), version));
  open.languageId = languageId;
  std::string path;
  // A URI with no file path gets an empty path, which gives the document no task directory in
  // check.
  open.path = pathOfUri(uri, &path) ? normalPath(path) : std::string();
  openFiles_.add(open.path, open.document.get());
  open.waiting = true;
  open.due = now;
  open.since = now;
}

Document* Workspace::find(const std::string& uri) {
  auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : found->second.document.get();
}

void Workspace::changed(const std::string& uri, Clock::time_point now) {
  auto found = documents_.find(uri);
  if (found == documents_.end()) return;
  OpenDocument& open = found->second;
  // since marks the first unchecked change and moves only when a new wait begins. Changes at t =
  // 0, 10, ... 190 ms give due = min(205, 200) = 200, so steady typing still gets a check every
  // 200 ms.
  if (!open.waiting) open.since = now;
  open.waiting = true;
  open.due = std::min(now + kQuietTime, open.since + kLongestWait);
}

void Workspace::close(const std::string& uri, Clock::time_point now) {
  auto found = documents_.find(uri);
  if (found == documents_.end()) return;
  // The key is copied because erase invalidates found.
  std::string unit = found->second.unit;
  openFiles_.remove(found->second.path);
  documents_.erase(found);
  // The closed URI is cleared; takeCleared keeps it back while a remaining check still shows it.
  cleared_.insert(uri);
  if (unit.empty()) return;
  // The task's other documents are checked again with the disk's file.
  for (auto& entry : documents_) {
    if (entry.second.unit == unit) {
      entry.second.waiting = true;
      entry.second.due = now;
      entry.second.since = now;
    }
  }
  // The check is dropped only after the loop, and only if no remaining document belongs to it, so
  // an alone check goes with its document.
  dropIfUnused(unit);
}

void Workspace::dropIfUnused(const std::string& key) {
  for (const auto& entry : documents_) {
    if (entry.second.unit == key) return;
  }
  auto found = units_.find(key);
  if (found == units_.end()) return;
  // The URIs it showed are cleared, and its key leaves made_.
  cleared_.insert(found->second.shown.begin(), found->second.shown.end());
  units_.erase(found);
  made_.erase(std::remove(made_.begin(), made_.end(), key), made_.end());
}

Clock::time_point Workspace::nextDue() const {
  Clock::time_point due = Clock::time_point::max();
  for (const auto& entry : documents_) {
    if (entry.second.waiting) due = std::min(due, entry.second.due);
  }
  // The disk look counts only while some check exists; nextDiskLook_ starts at min, so the first
  // look is due at once.
  if (!units_.empty()) due = std::min(due, nextDiskLook_);
  return due;
}

void Workspace::runDue(Clock::time_point now) {
  if (now >= nextDiskLook_) lookAtDisk(now);
  // URIs are gathered first because check changes other documents' waiting flags while it runs.
  std::vector<std::string> due;
  for (const auto& entry : documents_) {
    if (entry.second.waiting && entry.second.due <= now) {
      due.push_back(entry.first);
    }
  }
  for (const std::string& uri : due) {
    auto found = documents_.find(uri);
    // An earlier check in this loop may already have covered this document, since check clears
    // waiting for the unit's documents it read, so waiting is tested again.
    if (found != documents_.end() && found->second.waiting) check(uri);
  }
}

void Workspace::lookAtDisk(Clock::time_point now) {
  nextDiskLook_ = now + kDiskLookTime;
  for (const auto& unit : units_) {
    if (!unit.second.analysis->changedOnDisk()) continue;
    for (auto& entry : documents_) {
      // Documents already waiting keep their due time; the others become due now.
      if (entry.second.unit == unit.first && !entry.second.waiting) {
        entry.second.waiting = true;
        entry.second.due = now;
        entry.second.since = now;
      }
    }
  }
}

void Workspace::check(const std::string& uri) {
  OpenDocument& open = documents_[uri];
  // waiting is cleared first, so the document stops waiting even when it ends up with no check.
  open.waiting = false;
  bool named = false;
  std::string dir = open.path.empty()
                        ? std::string()
                        : taskDirectoryOf(open.path, openFiles_, &named);
  std::string key;
  std::unique_ptr<TaskAnalysis> analysis;
  // A task check needs a directory and either named set by taskDirectoryOf or a rules file.
  // Otherwise a rules file is checked alone, and any other document gets an empty key.
  if (!dir.empty() && (named || isRules(open))) {
    key = "task " + dir;
    // The documents of the task: this one and those checked with it.
    std::vector<const Document*> task = {open.document.get()};
    // Besides this document, only documents already holding this key join the task.
    for (const auto& entry : documents_) {
      if (entry.second.unit == key && entry.first != uri) {
        task.push_back(entry.second.document.get());
      }
    }
    analysis.reset(new TaskAnalysis(dir, openFiles_, task));
  } else if (isRules(open)) {
    key = "alone " + uri;
    analysis.reset(new TaskAnalysis(*open.document, open.path));
  }
  std::string before = open.unit;
  // The new key is stored before dropIfUnused, so this document no longer keeps its old check
  // alive.
  open.unit = key;
  if (!before.empty() && before != key) dropIfUnused(before);
  if (key.empty()) {
    cleared_.insert(uri);
    return;
  }
  Unit& unit = units_[key];
  unit.analysis = std::move(analysis);
  // The new analysis replaces the old one in place. The map built from the old checked() is reset
  // and made again on demand, while shown stays for notePublished to compare with.
  unit.map.reset();
  // The task's other documents that this check read are checked too.
  for (auto& entry : documents_) {
    OpenDocument& other = entry.second;
    if (other.waiting && other.unit == key &&
        unit.analysis->fileOf(*other.document) != nullptr) {
      other.waiting = false;
    }
  }
  // made_ holds each key at most once, in the order the keys were first made.
  if (std::find(made_.begin(), made_.end(), key) == made_.end()) {
    made_.push_back(key);
  }
}

const TaskAnalysis* Workspace::analysisOf(const std::string& uri,
                                          Clock::time_point now,
                                          const RulesMap** map) {
  (void)now;
  auto found = documents_.find(uri);
  if (found == documents_.end()) return nullptr;
  // A waiting document is checked at once, without waiting for its due time.
  if (found->second.waiting) check(uri);
  auto unit = units_.find(found->second.unit);
  // A document with an empty key finds no unit, since check never stores an empty key.
  if (unit == units_.end()) return nullptr;
  if (map != nullptr) {
    // The map is built on first request and kept until the next check of the unit resets it.
    if (!unit->second.map) {
      unit->second.map.reset(new RulesMap(unit->second.analysis->checked()));
    }
    *map = unit->second.map.get();
  }
  return unit->second.analysis.get();
}

std::vector<const TaskAnalysis*> Workspace::takeMade() {
  std::vector<const TaskAnalysis*> made;
  for (const std::string& key : made_) {
    auto found = units_.find(key);
    // Keys whose unit has been dropped are skipped.
    if (found != units_.end()) made.push_back(found->second.analysis.get());
  }
  made_.clear();
  return made;
}

std::set<std::string> Workspace::takeCleared() {
  std::set<std::string> cleared;
  // Swapping empties cleared_ for the next round.
  cleared.swap(cleared_);
  // A URI that a check shows is not cleared.
  for (const auto& unit : units_) {
    // A URI stays out of the result while any check still shows it, such as a closed document
    // whose file a task check shows.
    for (const std::string& uri : unit.second.shown) cleared.erase(uri);
  }
  return cleared;
}

void Workspace::notePublished(const TaskAnalysis* analysis,
                              const std::set<std::string>& uris) {
  for (auto& unit : units_) {
    // Only the unit holding this analysis is updated; an analysis that no unit holds changes
    // nothing.
    if (unit.second.analysis.get() != analysis) continue;
    for (const std::string& uri : unit.second.shown) {
      if (uris.count(uri) == 0) cleared_.insert(uri);
    }
    unit.second.shown = uris;
  }
}
