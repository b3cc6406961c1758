/*
 * Loads a task to be checked rather than run, and turns what loading read into warnings and into a
 * place for a loading failure. loadCheckedTask and loadRulesAlone catch any Failure into the
 * CheckedTask instead of letting it escape, so the byte order mark and task file warnings are
 * still added afterwards. taskRead records how far loading got. warnAboutLoadedTask is for after a
 * load without failure and adds the tapes file and rule warnings and the notes. placeOfFailure
 * maps the kept failure message back to a file and a word span in the texts the CheckedTask kept.
 */
#include "app/diagnose/checked_task.h"

#include <cstring>
#include <string>

#include "app/diagnose/rule_notes.h"
#include "app/diagnose/rule_warnings.h"
#include "app/diagnose/task_file_warnings.h"
#include "app/print/line_index.h"
#include "app/print/quoting.h"
#include "foundation/failure.h"
#include "foundation/token_reader.h"
#include "machine/reached_states.h"
#include "machine/rule_words.h"

namespace {

void warnAboutByteOrderMark(WarningList& warnings, CheckedFile file,
                            const Text& content) {
  // With fewer than three bytes there is no room for the mark, and testing the length first keeps
  // memcmp inside the text.
  if (content.length() < 3 ||
      std::memcmp(content.data(), "\xEF\xBB\xBF", 3) != 0) {
    return;
  }
  warnings.add(file, 1, WordSpan{0, 3})
      .programText(
          "the file begins with a UTF-8 byte order mark (the bytes EF BB "
          "BF), which is read as part of its first word: save the file as "
          "UTF-8 without a byte order mark.\n");
}

// Words of the tapes file after those of the input tapes.
void warnAboutExtraTapeWords(WarningList& warnings, const TaskFiles& files,
                             int32_t inputCount) {
  // A negative inputTapesEnd is taken as no known end of the input tapes, and nothing is warned.
  if (files.inputTapesEnd < 0) return;
  const Text& tapes = files.tapes;
  // The search starts just after the last input tape's word; an empty span means only blanks
  // follow.
  WordSpan first =
      TokenReader::findWord(tapes.data(), tapes.length(), files.inputTapesEnd);
  if (first.begin == first.end) return;
  int32_t extra = 1;
  WordSpan last = first;
  // Walks word by word from the first extra one, counting them and keeping the last, so one
  // warning spans them all. For example, two input tapes and the words 'ab cd ef gh' give extra =
  // 2 and a span over 'ef gh'.
  for (WordSpan word = first;;) {
    word = TokenReader::findWord(tapes.data(), tapes.length(), word.end);
    if (word.begin == word.end) break;
    ++extra;
    last = word;
  }
  Printout& out =
      warnings.add(CheckedFile::kTapes, LineIndex(tapes).lineOf(first.begin),
                   WordSpan{first.begin, last.end});
  // The input tapes take one word each, so the first extra word is word inputCount + 1.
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
bool countsInDoubt(const CheckedTask& checked) {
  // With no rules text there is nothing to set against the task file's counts.
  if (checked.task.rulesText.length() == 0) return false;
  if (checked.failure) return true;
  for (const UnreadTail& tail : checked.unread) {
    // A tail that only closes an empty element does not count; any other unread tail puts the
    // counts in doubt.
    if (!closesEmptyElement(checked.task.rulesText, tail)) return true;
  }
  return false;
}

WordSpan wordAt(const Text& text, int32_t at) {
  return TokenReader::findWord(text.data(), text.length(), at);
}

}  // namespace

// taskRead is set only once loadTask has returned. The rules' name reaches the warnings before
// loadRules, so its failure can be placed. A Failure from either call is kept in checked.failure,
// and the steps below still run on whatever files were read.
void loadCheckedTask(CheckedTask& checked, WarningList& warnings) {
  Task& task = checked.task;
  TaskFiles& files = checked.files;
  try {
    loadTask(task, TapesFile::kRead, &files);
    checked.taskRead = true;
    warnings.setName(CheckedFile::kRules, task.rulesName);
    loadRules(task, &checked.unread, &checked.parsed);
  } catch (const Failure& failure) {
    checked.failure = failure;
  }
  // A byte order mark first: it may be the cause of what follows.
  warnings.setName(CheckedFile::kTask, files.taskName);
  warnings.setName(CheckedFile::kTapes, files.tapesName);
  warnAboutByteOrderMark(warnings, CheckedFile::kOption, files.option);
  warnAboutByteOrderMark(warnings, CheckedFile::kTask, files.task);
  warnAboutByteOrderMark(warnings, CheckedFile::kTapes, files.tapes);
  warnAboutByteOrderMark(warnings, CheckedFile::kRules, task.rulesText);
  // countsInDoubt tells the task file's checks that the rules did not fit the tape counts the task
  // file gives.
  warnAboutTaskFile(files, task, countsInDoubt(checked), warnings);
}

// Reading the file or finding counts in its first rule returns false before taskRead is set and
// before any rule is loaded. Only the parse itself may end in checked.failure.
bool loadRulesAlone(CheckedTask& checked, const Text& rulesName,
                    WarningList& warnings) {
  Task& task = checked.task;
  checked.alone = true;
  task.rulesName.assign(rulesName);
  warnings.setName(CheckedFile::kRules, rulesName);
  if (!readTaskFile(task, task.rulesText, rulesName)) return false;
  TapeCounts counts;
  if (!countsOfFirstRule(task.rulesText, &counts)) return false;
  // Work tapes are kept apart from the total; warnAboutLoadedTask takes the difference as the
  // input tape count.
  task.table.tapeCount = counts.tapes;
  task.table.workTapeCount = counts.work;
  checked.taskRead = true;
  try {
    loadRules(task, &checked.unread, &checked.parsed);
  } catch (const Failure& failure) {
    checked.failure = failure;
  }
  warnAboutByteOrderMark(warnings, CheckedFile::kRules, task.rulesText);
  return true;
}

void warnAboutLoadedTask(const CheckedTask& checked, WarningList& warnings,
                         bool streamRules) {
  const StateTable& table = checked.task.table;
  // Input tapes are those that are not work tapes. For example, 3 tapes with 1 work tape expect 2
  // input words.
  warnAboutExtraTapeWords(warnings, checked.files,
                          table.tapeCount - table.workTapeCount);
  // Computed once and shared by the rule warnings and the notes.
  std::vector<bool> reached = reachedStates(table);
  // The rules' warnings, as many as the file has rules, may be printed as
  // they are found, in order of lines, not kept.
  if (streamRules) warnings.streamFile(CheckedFile::kRules);
  warnAboutRules(table, checked.task.rulesText, checked.unread, reached, warnings);
  if (streamRules) warnings.endStream();
  noteAboutRules(table, checked.task.rulesText, reached,
                 checked.alone ? nullptr : &checked.task.run.tapes, warnings);
}

// Failure messages are compared as pointers with the failure:: constants. The checks run in order,
// and each returns at the first match.
bool placeOfFailure(const CheckedTask& checked, CheckedFile* file,
                    WordSpan* word) {
  if (!checked.failure) return false;
  const char* message = checked.failure->message();
  const TaskFiles& files = checked.files;
  if (message == failure::kNoOptionFile) return false;
  if (message == failure::kNoTaskFile) {
    *file = CheckedFile::kOption;
    *word = wordAt(files.option, 0);
    return true;
  }
  if (message == failure::kTapeCount) {
    *file = CheckedFile::kTask;
    *word = WordSpan{files.items[1].begin, files.items[3].end};
    return true;
  }
  if (message == failure::kTapeStart || message == failure::kTapeTooLong) {
    *file = CheckedFile::kTapes;
    *word = files.tapeWord;
    return true;
  }
  // Any other failure before taskRead was set is put on item 2 of the task file.
  if (!checked.taskRead) {  // the tapes file could not be read
    *file = CheckedFile::kTask;
    *word = files.items[2];
    return true;
  }
  if (message == failure::kCannotOpen) {  // the rules file
    // Rules checked alone were named by no task file, so an unopenable rules file has no word to
    // point at.
    if (checked.alone) return false;
    *file = CheckedFile::kTask;
    *word = files.items[0];
    return true;
  }
  // A rule that does not parse: the word being read, or the rule's first.
  const Text& rules = checked.task.rulesText;
  *file = CheckedFile::kRules;
  // A negative ruleAt is read as no rule reached, and the text's start is used instead.
  int32_t at = checked.parsed.ruleAt < 0 ? 0 : checked.parsed.ruleAt;
  RuleWords words = ruleWordsAt(rules, at);
  int32_t w = checked.parsed.word;
  // parsed.word is 1-based; outside 1..count it falls back to the rule's first word. For example,
  // word 3 of a rule whose words start at 10, 12 and 15, the third of length 2, gives the span 15
  // to 17.
  if (w >= 1 && w <= words.count) {
    *word =
        WordSpan{words.start[w - 1], words.start[w - 1] + words.length[w - 1]};
  } else {
    *word = wordAt(rules, at);
  }
  return true;
}
