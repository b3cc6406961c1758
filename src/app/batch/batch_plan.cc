#include "app/batch/batch_plan.h"

#include <cstdint>

#include "app/batch/outside_warnings.h"
#include "app/print/quoting.h"
#include "app/task/task_loader.h"
#include "files/whole_file.h"
#include "platform/control_bytes.h"
#include "platform/platform.h"

namespace {

// The lines of the cases file's mistakes shown at most; the rest counted.
const size_t kMostMistakeLines = 20;

// Text for standard error, one line: control bytes shown as '?'.
std::string masked(const std::string& bytes) {
  std::string text = bytes;
  platform::maskUserBytes(text.data(), text.size(), &text[0], true);
  return text;
}

std::string quoted(const std::string& name) {
  return "'" + masked(name) + "'";
}

// Every line of the printout masked, line feeds kept.
std::string maskedLines(const std::string& bytes) {
  std::string text;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    text += masked(bytes.substr(begin, end - begin)) + "\n";
    begin = end + 1;
  }
  return text;
}

std::string casesMistakes(const char* name, const CasesFile& cases) {
  std::string text;
  for (size_t i = 0; i < cases.mistakes.size(); ++i) {
    if (i == kMostMistakeLines) {
      text += counted(static_cast<int64_t>(cases.mistakes.size() - i),
                      "more line", "more lines") +
              " of " + quoted(name) + " that are not cases\n";
      break;
    }
    const CaseLineMistake& mistake = cases.mistakes[i];
    text += masked(name) + ":" + std::to_string(mistake.line) + ": " +
            mistake.reason + "\n";
  }
  return text;
}

std::string tapeCounts(const StateTable& table) {
  return counted(table.tapeCount - table.workTapeCount, "input tape",
                 "input tapes") +
         " and " + counted(table.workTapeCount, "work tape", "work tapes");
}

// Loads the task of the current directory without its tapes file, files
// kept when given: the one place a batch catches a Failure, which it
// reports rather than stops at.
std::optional<Failure> loadBatchTask(Task& task, TaskFiles* files = nullptr) {
  try {
    loadTask(task, TapesFile::kSkip, files);
    loadRules(task);
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

// Loads the task of the current directory, the failure kept in d; the
// files from outside it are warned about whether or not it loads.
void loadDirectory(BatchDirectory& d) {
  TaskFiles files;
  d.failure = loadBatchTask(d.task, &files);
  d.warnings = outsideFileWarnings(files, d.task);
}

// More inputs than a batch runs: the usage mistake that says how many.
bool tooManyInputs(const EveryInput& inputs, const InputWords& words,
                   int32_t tapes, BatchMistake* mistake) {
  if (inputs.count() <= kMostInputs) return false;
  std::string count = inputs.count() == UINT64_MAX
                          ? "more than 18446744073709551614"
                          : std::to_string(inputs.count());
  mistake->text = "--inputs " + masked(words.letters) + ":" +
                  std::to_string(words.maxLength) + " gives " + count +
                  " inputs on " + counted(tapes, "input tape", "input tapes") +
                  "; at most " + std::to_string(kMostInputs) + " can run\n";
  return true;
}

bool loadReference(const BatchSettings& settings, BatchPlan* plan,
                   BatchMistake* mistake) {
  if (!platform::enterDirectory(settings.reference)) {
    mistake->unenterable = settings.reference;
    return false;
  }
  plan->reference.reset(new Task());
  plan->reference->taskDir = settings.reference;
  std::optional<Failure> failure = loadBatchTask(*plan->reference);
  if (failure) {
    mistake->text = "the reference " + quoted(settings.reference) +
                    " does not load: " + masked(failure->message()) + "\n" +
                    maskedLines(failure->explanation().bytes());
    return false;
  }
  return true;
}

bool sameTapeCounts(const StateTable& a, const StateTable& b) {
  return a.tapeCount == b.tapeCount && a.workTapeCount == b.workTapeCount;
}

// Enters and loads every task directory; compares its tape counts with the
// reference's and makes its inputs.
bool loadDirectories(const BatchSettings& settings, BatchPlan* plan,
                     BatchMistake* mistake) {
  std::vector<const char*> names = settings.taskDirs;
  if (names.empty()) names.push_back(nullptr);
  for (const char* name : names) {
    if (name != nullptr && !platform::enterDirectory(name)) {
      mistake->unenterable = name;
      return false;
    }
    plan->directories.emplace_back(new BatchDirectory());
    BatchDirectory& d = *plan->directories.back();
    d.name = name != nullptr ? name : ".";
    d.task.taskDir = name;
    loadDirectory(d);
    const StateTable& table = d.task.table;
    if (!d.failure && plan->reference &&
        !sameTapeCounts(plan->reference->table, table)) {
      d.referenceMismatch = "the reference has " +
                            tapeCounts(plan->reference->table) +
                            ", this task " + tapeCounts(table);
      if (names.size() == 1) {
        mistake->text = "the reference " + quoted(settings.reference) +
                        " has " + tapeCounts(plan->reference->table) +
                        ", the task " + tapeCounts(table) + "\n";
        return false;
      }
    }
    if (!settings.everyInput) continue;
    // A task that did not load has the inputs of the counts it gave (none
    // when it gave none), all failed.
    const StateTable& counts = plan->reference ? plan->reference->table : table;
    int32_t tapes = counts.tapeCount - counts.workTapeCount;
    d.inputs.reset(new EveryInput(settings.inputWords, tapes));
    if (tooManyInputs(*d.inputs, settings.inputWords, tapes, mistake)) {
      return false;
    }
  }
  return true;
}

}  // namespace

size_t BatchPlan::caseCount(const BatchDirectory& d) const {
  if (d.inputs) return static_cast<size_t>(d.inputs->count());
  return casesFile.cases.size();
}

bool planBatch(const std::string& cases, const BatchSettings& settings,
               BatchPlan* plan, BatchMistake* mistake) {
  // The report says which file cannot be opened; nothing is printed now.
  setRefusedNamesPrinted(false);
  if (!settings.everyInput) {
    plan->casesFile = readCases(cases, settings.reference != nullptr);
    if (!plan->casesFile.mistakes.empty()) {
      mistake->text = casesMistakes(settings.casesName, plan->casesFile);
      return false;
    }
  }
  if (settings.reference != nullptr &&
      !loadReference(settings, plan, mistake)) {
    return false;
  }
  return loadDirectories(settings, plan, mistake);
}
