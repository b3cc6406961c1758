// BatchPlan: everything a batch reads before anything runs: the cases file,
// the reference machine and the task of every directory, each loaded as a
// run loads it (loadTask without the tapes file, loadRules). The mistakes
// found there are the command line's (exit status 2, nothing runs): a line
// of the cases file that is not a case, a reference that does not load or
// whose tape counts differ from the one task directory's, more inputs than
// kMostInputs. A task directory whose task does not load is not a mistake:
// it keeps its failure, and its cases count as failed.
#ifndef MULTITAPE_APP_BATCH_BATCH_PLAN_H_
#define MULTITAPE_APP_BATCH_BATCH_PLAN_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/batch/batch_settings.h"
#include "app/batch/cases_file.h"
#include "app/batch/every_input.h"
#include "app/print/failure.h"
#include "app/print/printout.h"
#include "app/task/task.h"

// One task directory of a batch.
struct BatchDirectory {
  BatchDirectory() = default;
  BatchDirectory(const BatchDirectory&) = delete;
  BatchDirectory& operator=(const BatchDirectory&) = delete;

  // As the command line names it; "." for the current directory.
  std::string name;
  Task task;                       // its table, once loaded
  std::optional<Failure> failure;  // why it did not load; empty: loaded
  // Why its tape counts do not fit the reference's; empty: they do.
  std::string referenceMismatch;
  // Lines about its task that do not stop it (a file from outside the
  // task directory), each ending in a line feed.
  std::vector<Printout> warnings;
  // With --inputs: its inputs, for its number of input tapes.
  std::unique_ptr<EveryInput> inputs;

  bool runs() const { return !failure && referenceMismatch.empty(); }
};

struct BatchPlan {
  CasesFile casesFile;  // empty with --inputs
  std::vector<std::unique_ptr<BatchDirectory>> directories;
  std::unique_ptr<Task> reference;  // --reference, loaded

  // The cases directory d has: those of the cases file, or its inputs.
  size_t caseCount(const BatchDirectory& d) const;
};

// Why planBatch stopped.
struct BatchMistake {
  // A directory that cannot be entered (as the command line gives it), or
  // null: then text holds the mistake, one or more lines each ending in a
  // line feed, its names quoted and control bytes shown as '?'.
  const char* unenterable = nullptr;
  std::string text;
};

// Reads the cases file's bytes (with --inputs: none) and loads the
// reference and every task directory, entering each relative to the
// directory the program started in. Returns false with the mistake when the
// batch cannot run. Output is not used: the platform need not be started.
bool planBatch(const std::string& cases, const BatchSettings& settings,
               BatchPlan* plan, BatchMistake* mistake);

#endif  // MULTITAPE_APP_BATCH_BATCH_PLAN_H_
