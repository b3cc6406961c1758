#include "app/check/check.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/check/rule_notes.h"
#include "app/check/rule_warnings.h"
#include "app/check/task_file_warnings.h"
#include "app/print/line_index.h"
#include "app/print/quoting.h"
#include "app/task/task.h"
#include "app/task/task_loader.h"
#include "console/display.h"
#include "foundation/token_reader.h"
#include "machine/reached_states.h"
#include "platform/platform.h"

namespace {

void warnAboutByteOrderMark(WarningList& warnings, CheckedFile file,
                            const Text& content) {
  if (content.length() < 3 ||
      std::memcmp(content.data(), "\xEF\xBB\xBF", 3) != 0) {
    return;
  }
  warnings.add(file, 1).programText(
      "the file begins with a UTF-8 byte order mark (the bytes EF BB BF), "
      "which is read as part of its first word: save the file as UTF-8 "
      "without a byte order mark.\n");
}

// Words of the tapes file after those of the input tapes.
void warnAboutExtraTapeWords(WarningList& warnings, const TaskFiles& files,
                             int32_t inputCount) {
  if (files.inputTapesEnd < 0) return;
  const Text& tapes = files.tapes;
  WordSpan first =
      TokenReader::findWord(tapes.data(), tapes.length(), files.inputTapesEnd);
  if (first.begin == first.end) return;
  int32_t extra = 1;
  for (WordSpan word = first;;) {
    word = TokenReader::findWord(tapes.data(), tapes.length(), word.end);
    if (word.begin == word.end) break;
    ++extra;
  }
  Printout& out =
      warnings.add(CheckedFile::kTapes, LineIndex(tapes).lineOf(first.begin));
  out.programText("word " + std::to_string(inputCount + 1) + ", ");
  quote(out, tapes.data() + first.begin, first.end - first.begin);
  if (extra == 1) {
    out.programText(", is ignored");
  } else {
    out.programText(", and the " + counted(extra - 1, "word", "words") +
                    " after it are ignored");
  }
  out.programText(": the task file gives " +
                  counted(inputCount, "input tape", "input tapes") +
                  " (item 2), one word each; remove " +
                  (extra == 1 ? "the word" : "the words") +
                  ", or raise the count.\n");
}

// Whether the rules were read but do not fit the task's tape counts: they
// did not parse, or left elements unread.
bool countsInDoubt(const Task& task, bool loaded,
                   const std::vector<UnreadTail>& unread) {
  if (task.rulesText.length() == 0) return false;
  if (!loaded) return true;
  for (const UnreadTail& tail : unread) {
    if (!closesEmptyElement(task.rulesText, tail)) return true;
  }
  return false;
}

}  // namespace

void checkWholeTask(const char* taskDir, CheckReport* report) {
  Task task;
  task.taskDir = taskDir;
  WarningList& warnings = report->warnings;
  TaskFiles files;
  std::vector<UnreadTail> unread;
  bool loaded = false;
  try {
    loadTask(task, TapesFile::kRead, &files);
    warnings.setName(CheckedFile::kRules, task.rulesName);
    loadRules(task, &unread);
    loaded = true;
  } catch (const Failure& failure) {
    report->failure = failure;
  }
  // A byte order mark first: it may be the cause of what follows.
  warnings.setName(CheckedFile::kTask, files.taskName);
  warnings.setName(CheckedFile::kTapes, files.tapesName);
  warnAboutByteOrderMark(warnings, CheckedFile::kOption, files.option);
  warnAboutByteOrderMark(warnings, CheckedFile::kTask, files.task);
  warnAboutByteOrderMark(warnings, CheckedFile::kTapes, files.tapes);
  warnAboutByteOrderMark(warnings, CheckedFile::kRules, task.rulesText);
  warnAboutTaskFile(files, task, countsInDoubt(task, loaded, unread), warnings);
  if (!loaded) return;
  const StateTable& table = task.table;
  printListing(table.groups);
  warnAboutExtraTapeWords(warnings, files,
                          table.tapeCount - table.workTapeCount);
  std::vector<bool> reached = reachedStates(table);
  // The rules' warnings, as many as the file has rules, are printed as they
  // are found, in order of lines, not kept.
  warnings.streamFile(CheckedFile::kRules);
  warnAboutRules(table, task.rulesText, unread, reached, warnings);
  warnings.endStream();
  noteAboutRules(table, task.rulesText, reached, task.run.tapes, warnings);
}

int printCheckReport(CheckReport& report) {
  if (report.failure) printFailure(*report.failure, true);
  report.warnings.print();
  int32_t count = report.warnings.count();
  if (!report.failure) {
    std::string total =
        count == 0 ? "no warnings" : counted(count, "warning", "warnings");
    platform::write((total + "\n").c_str());
  }
  return report.failure || count > 0 ? 1 : 0;
}

int checkMode(const char* taskDir) {
  platform::start();
  CheckReport report;
  checkWholeTask(taskDir, &report);
  return platform::finish(printCheckReport(report));
}
