// Workspace: the documents open in the editor and the checks made of them.
// A document belongs to a task (its task directory's files share one
// check, app/lsp/task_analysis.h), or is a rules file checked alone, or is
// neither and is not checked. A change waits a little for the next
// (kQuietTime, but never more than kLongestWait in all), so a run of
// keystrokes costs one check; what asks about a document waits for none.
// The files read from the disk are looked at again every kDiskLookTime.
#ifndef MULTITAPE_APP_LSP_WORKSPACE_H_
#define MULTITAPE_APP_LSP_WORKSPACE_H_

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/lsp/document.h"
#include "app/lsp/open_files.h"
#include "app/lsp/rules_map.h"
#include "app/lsp/task_analysis.h"

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kQuietTime{15};
constexpr std::chrono::milliseconds kLongestWait{200};
constexpr std::chrono::milliseconds kDiskLookTime{2000};

class Workspace {
 public:
  Workspace() = default;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Opens (or opens again) a document; its check is due at once.
  void open(const std::string& uri, const std::string& languageId,
            std::string text, int64_t version, Clock::time_point now);
  Document* find(const std::string& uri);
  // After the document changed: its check waits for the next change.
  void changed(const std::string& uri, Clock::time_point now);
  void close(const std::string& uri, Clock::time_point now);

  // When the next check is due; max when none waits.
  Clock::time_point nextDue() const;
  // Makes the checks due by now, and looks at the disk when it is time.
  void runDue(Clock::time_point now);

  // The check of a document, made now if it waits for one; null when the
  // document is not checked. The rules map comes with it.
  const TaskAnalysis* analysisOf(const std::string& uri, Clock::time_point now,
                                 const RulesMap** map = nullptr);

  // The checks made since last asked, to show their findings; then, once
  // they are shown (notePublished), the URIs whose findings are gone.
  std::vector<const TaskAnalysis*> takeMade();
  std::set<std::string> takeCleared();
  // The URIs whose findings a check shows (each file with findings and
  // each open document); those it showed before and not now are cleared.
  void notePublished(const TaskAnalysis* analysis,
                     const std::set<std::string>& uris);

 private:
  struct OpenDocument {
    std::unique_ptr<Document> document;
    std::string languageId;
    std::string path;  // normal path; empty: no file
    std::string unit;  // the key of its check; empty: none
    bool waiting = false;
    Clock::time_point due;
    Clock::time_point since;  // the first change not checked
  };
  struct Unit {
    std::unique_ptr<TaskAnalysis> analysis;
    std::unique_ptr<RulesMap> map;
    std::set<std::string> shown;  // URIs that show its findings
  };

  void check(const std::string& uri);
  // Lets go of a check no document belongs to any more.
  void dropIfUnused(const std::string& key);
  void lookAtDisk(Clock::time_point now);
  bool isRules(const OpenDocument& open) const;

  std::map<std::string, OpenDocument> documents_;  // by URI
  OpenFiles openFiles_;
  std::map<std::string, Unit> units_;
  std::vector<std::string> made_;
  std::set<std::string> cleared_;
  Clock::time_point nextDiskLook_ = Clock::time_point::min();
};

#endif  // MULTITAPE_APP_LSP_WORKSPACE_H_
