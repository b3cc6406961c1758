// BatchPlan: everything a batch reads before anything runs: the cases file
// (or the inputs of --inputs), the reference machine and the task of every
// directory, each loaded as a run loads it (loadTask without the tapes
// file, loadRules). The mistakes found there are the command line's (exit
// status 2, nothing runs): a cases file that cannot be read, a line of it
// that is not a case, a directory that cannot be entered, a reference that
// does not load or whose tape counts differ from the one task directory's,
// more inputs than kMostInputs. A task directory whose task does not load
// is not a mistake: it keeps its failure, and its cases count as failed.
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
  CasesFile casesFile;    // empty with --inputs
  InputWords inputWords;  // --inputs LETTERS:N, read
  std::vector<std::unique_ptr<BatchDirectory>> directories;
  std::unique_ptr<Task> reference;  // --reference, loaded

  // The cases directory d has: those of the cases file, or its inputs.
  size_t caseCount(const BatchDirectory& d) const;
};

// Reads the cases file (with --inputs: its value) and loads the reference
// and every task directory, each named, as the cases file is, relative to
// the directory the program started in. Returns false with the mistake
// when the batch cannot run: one or more lines, its names quoted and
// control bytes masked as '?' (app/print/error_lines.h). Output is not
// used: the platform need not be started.
bool planBatch(const BatchSettings& settings, BatchPlan* plan,
               std::string* mistake);

#endif  // MULTITAPE_APP_BATCH_BATCH_PLAN_H_
