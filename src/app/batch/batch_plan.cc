#include "app/batch/batch_plan.h"

#include <cstdint>
#include <cstring>

#include "app/batch/outside_warnings.h"
#include "app/print/error_lines.h"
#include "app/print/quoting.h"
#include "app/task/task_loader.h"
#include "files/whole_file.h"
#include "platform/platform.h"

namespace {

// The lines of the cases file's mistakes shown at most; the rest counted.
const size_t kMostMistakeLines = 20;

std::string quoted(const char* name) {
  return quotedForMessage(name, std::strlen(name));
}

// Every line of the printout masked, line feeds kept.
std::string maskedLines(const std::string& bytes) {
  std::string text;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    text += maskedForMessage(bytes.substr(begin, end - begin)) + "\n";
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
    text += maskedForMessage(name, std::strlen(name)) + ":" +
            std::to_string(mistake.line) + ": " + mistake.reason + "\n";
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
                   int32_t tapes, std::string* mistake) {
  if (inputs.count() <= kMostInputs) return false;
  std::string count = inputs.count() == UINT64_MAX
                          ? "more than 18446744073709551614"
                          : std::to_string(inputs.count());
  *mistake = "--inputs " + maskedForMessage(words.letters) + ":" +
             std::to_string(words.maxLength) + " gives " + count +
             " inputs on " + counted(tapes, "input tape", "input tapes") +
             "; at most " + std::to_string(kMostInputs) + " can run\n";
  return true;
}

bool loadReference(const BatchSettings& settings, BatchPlan* plan,
                   std::string* mistake) {
  if (!platform::enterDirectory(settings.reference)) {
    *mistake = cannotEnterMistake(settings.reference);
    return false;
  }
  plan->reference.reset(new Task());
  plan->reference->taskDir = settings.reference;
  std::optional<Failure> failure = loadBatchTask(*plan->reference);
  if (failure) {
    *mistake = "the reference " + quoted(settings.reference) +
               " does not load: " + maskedForMessage(failure->message()) +
               "\n" + maskedLines(failure->explanation().bytes());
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
                     std::string* mistake) {
  std::vector<const char*> names = settings.taskDirs;
  if (names.empty()) names.push_back(nullptr);
  for (const char* name : names) {
    if (name != nullptr && !platform::enterDirectory(name)) {
      *mistake = cannotEnterMistake(name);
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
        *mistake = "the reference " + quoted(settings.reference) + " has " +
                   tapeCounts(plan->reference->table) + ", the task " +
                   tapeCounts(table) + "\n";
        return false;
      }
    }
    if (settings.inputs == nullptr) continue;
    // A task that did not load has the inputs of the counts it gave (none
    // when it gave none), all failed.
    const StateTable& counts = plan->reference ? plan->reference->table : table;
    int32_t tapes = counts.tapeCount - counts.workTapeCount;
    d.inputs.reset(new EveryInput(plan->inputWords, tapes));
    if (tooManyInputs(*d.inputs, plan->inputWords, tapes, mistake)) {
      return false;
    }
  }
  return true;
}

// The cases of the cases file, or what --inputs gives in their place.
bool readCasesOrInputs(const BatchSettings& settings, BatchPlan* plan,
                       std::string* mistake) {
  if (settings.inputs != nullptr) {
    std::string expected;
    if (readInputWords(settings.inputs, &plan->inputWords, &expected)) {
      return true;
    }
    *mistake = "invalid value " + quoted(settings.inputs) +
               " for --inputs: expected " + expected;
    return false;
  }
  std::string bytes;
  if (!readCasesFile(settings.casesName, &bytes, mistake)) return false;
  plan->casesFile = readCases(bytes, settings.reference != nullptr);
  if (plan->casesFile.mistakes.empty()) return true;
  *mistake = casesMistakes(settings.casesName, plan->casesFile);
  return false;
}

}  // namespace

size_t BatchPlan::caseCount(const BatchDirectory& d) const {
  if (d.inputs) return static_cast<size_t>(d.inputs->count());
  return casesFile.cases.size();
}

bool planBatch(const BatchSettings& settings, BatchPlan* plan,
               std::string* mistake) {
  // The report says which file cannot be opened; nothing is printed now.
  setRefusedNamesPrinted(false);
  if (!readCasesOrInputs(settings, plan, mistake)) return false;
  if (settings.reference != nullptr &&
      !loadReference(settings, plan, mistake)) {
    return false;
  }
  return loadDirectories(settings, plan, mistake);
}
