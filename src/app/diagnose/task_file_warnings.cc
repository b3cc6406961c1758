/*
 * Checks a task file that was read and adds its warnings to the list under CheckedFile::kTask,
 * each at the line of the first byte it is about. warnAboutTaskFile builds one CheckedTaskFile
 * (the file's item spans, a line index over its bytes and the list) and runs the checks in a fixed
 * order: missing items, words after the items, tape counts only when the caller doubts them, then
 * files outside the task directory. Items are numbered 1 to 6; odd items are file names and even
 * items are numbers.
 */
#include "app/diagnose/task_file_warnings.h"

#include <string>
#include <vector>

#include "app/print/line_index.h"
#include "app/print/quoting.h"
#include "app/task/outside_files.h"
#include "app/task/written_counts.h"
#include "foundation/token_reader.h"

namespace {

// Items count from 1, so kItemNames has an empty entry at index 0 and is indexed by item number
// directly.
const int32_t kItems = 6;

// What the task file's items are, by number from 1.
const char* const kItemNames[kItems + 1] = {"",
                                            "rules file name",
                                            "number of input tapes",
                                            "tapes file name",
                                            "number of work tapes",
                                            "output file name",
                                            "delay"};

// Items 2, 4 and 6 (the two tape counts and the delay) are numbers; items 1, 3 and 5 are file
// names.
bool isNumberItem(int32_t item) {
  return item % 2 == 0;
}

// What the task file keeps, and where its warnings go.
struct CheckedTaskFile {
  const TaskFiles& files;
  LineIndex lines;
  WarningList& warnings;

  // Item n (1 to 6) is files.items[n - 1].
  const WordSpan& item(int32_t n) const { return files.items[n - 1]; }
  // An item is given when its bytes are there, a number when it has digits.
  bool given(int32_t n) const {
    // A number item whose span holds no digit, such as "x", counts as not given, so it is reported
    // as missing with its word quoted as not a number.
    const WordSpan& span = item(n);
    if (!isNumberItem(n)) return span.end > span.begin;
    for (int32_t i = span.begin; i < span.end; ++i) {
      if (TokenReader::isDigit(files.task.data()[i])) return true;
    }
    return false;
  }
  // The word at `at` (none at the end).
  WordSpan wordAt(int32_t at) const {
    // An empty span (begin == end) means no word follows `at`; the callers test for that.
    return TokenReader::findWord(files.task.data(), files.task.length(), at);
  }
  Printout& add(WordSpan about) {
    // A span that runs over several lines is reported at the line of its first byte.
    return warnings.add(CheckedFile::kTask, lines.lineOf(about.begin), about);
  }
};

// Where a warning about the missing item n goes: at the word that stands
// in its place, or after the last item given.
int32_t missingAt(const CheckedTaskFile& task, int32_t n) {
  // A word standing where the item should be, such as a non-number in a number's place, gets the
  // warning. Otherwise it goes to the nearest given item before n, or to byte 0 when none is
  // given, as in an empty task file.
  WordSpan there = task.wordAt(task.item(n).begin);
  if (there.begin < there.end) return there.begin;
  for (int32_t before = n - 1; before > 0; --before) {
    if (task.given(before)) return task.item(before).begin;
  }
  return 0;
}

// Every missing item goes into one warning, placed by the first of them. For example, items 2 and
// 6 missing give "no number of input tapes (item 2) and no delay (item 6)". Three or more are
// joined with commas and a final "and".
void warnAboutMissingItems(CheckedTaskFile& task) {
  std::vector<int32_t> missing;
  for (int32_t n = 1; n <= kItems; ++n) {
    if (!task.given(n)) missing.push_back(n);
  }
  if (missing.empty()) return;
  int32_t at = missingAt(task, missing[0]);
  WordSpan there = task.wordAt(at);
  // When no word starts exactly at `at`, the warning is about an empty span there.
  Printout& out = task.add(there.begin == at ? there : WordSpan{at, at});
  out.programText("the task file gives ");
  for (size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) out.programText(i + 1 == missing.size() ? " and " : ", ");
    int32_t n = missing[i];
    out.programText(std::string("no ") + kItemNames[n] + " (item " +
                    std::to_string(n));
    WordSpan there = task.wordAt(task.item(n).begin);
    // Only a number item with a word in its place is quoted as not a number, because a missing
    // name has no word to show.
    if (isNumberItem(n) && there.begin < there.end) {
      out.programText(": ");
      quote(out, task.files.task.data() + there.begin, there.end - there.begin);
      out.programText(" is not a number");
    }
    out.programText(")");
  }
  out.programText(
      ": a name it does not give is empty, a number 0; give the six items in "
      "order: the rules file, the number of input tapes, the tapes file, the "
      "number of work tapes, the output file and the delay.\n");
}

void warnAboutWordsAfterTheItems(CheckedTaskFile& task) {
  // itemsEnd is where reading stopped after item 6. A word found from there on starts the warning,
  // which spans from that word to the last word of the file.
  WordSpan first = task.wordAt(task.files.itemsEnd);
  if (first.begin == first.end) return;
  int32_t more = 0;
  WordSpan last = first;
  // The loop walks to the end of the file, counting the words after the first and keeping the last
  // one for the span's end.
  for (WordSpan word = task.wordAt(first.end); word.begin < word.end;
       word = task.wordAt(word.end)) {
    ++more;
    last = word;
  }
  Printout& out = task.add(WordSpan{first.begin, last.end});
  out.programText(more == 0 ? "the word after item 6, "
                            : "the words after item 6, ");
  quote(out, task.files.task.data() + first.begin, first.end - first.begin);
  if (more == 0) {
    out.programText(
        ", is ignored: a task file gives six items; remove the word.\n");
  } else {
    out.programText(" and " + std::to_string(more) +
                    " more, are ignored: a task file gives six items; "
                    "remove the words.\n");
  }
}

void warnAboutTapeCounts(CheckedTaskFile& task, const Task& loaded) {
  TapeCounts given;
  given.tapes = loaded.table.tapeCount;
  given.work = loaded.table.workTapeCount;
  TapeCounts written;
  // The counts the table was built with are compared with those findWrittenCounts finds in the
  // rules text; when it finds none, no warning is added.
  if (!findWrittenCounts(loaded.rulesText, given, &written)) return;
  bool inputs = given.inputs() != written.inputs();
  bool both = inputs && given.work != written.work;
  // The warning goes on item 2 when the input count differs, and otherwise on item 4. For example,
  // given counts of 2 inputs and 1 work tape against rules written for 2 and 3 put it on item 4,
  // with the advice for one count.
  Printout& out = task.add(task.item(inputs ? 2 : 4));
  out.programText(countsThatDiffer(given, written) +
                  " here, but the rules in ");
  quoteName(out, loaded.rulesName);
  out.programText(" are written for " + tapesInAll(written) +
                  (both ? ": correct the counts, or the rules.\n"
                        : ": correct the count, or the rules.\n"));
}

void warnAboutOutsideFiles(CheckedTaskFile& task, const Task& loaded) {
  struct Named {
    TaskItem item;
    const Text& name;
  };
  // The names are checked in this order, and each one outside the task directory gets its own
  // warning.
  const Named named[] = {{TaskItem::kRules, loaded.rulesName},
                         {TaskItem::kTapes, task.files.tapesName},
                         {TaskItem::kOutput, loaded.outputName}};
  for (const Named& file : named) {
    Outside how = outsideTaskDirectory(file.name);
    if (how == Outside::kNo) continue;
    // The TaskItem value serves as the item number whose span the warning covers.
    Printout& out = task.add(task.item(static_cast<int32_t>(file.item)));
    describeOutsideFile(out, file.item, file.name, how);
    out.programText(": keep every file of the task in the task directory.\n");
  }
}

}  // namespace

void warnAboutTaskFile(const TaskFiles& files, const Task& task,
                       bool countsInDoubt, WarningList& warnings) {
  // A negative itemsEnd means the task file was not read, and nothing is added.
  if (files.itemsEnd < 0) return;
  // The line index over the file is built once here and shared by every check through `checked`.
  CheckedTaskFile checked{files, LineIndex(files.task), warnings};
  warnAboutMissingItems(checked);
  warnAboutWordsAfterTheItems(checked);
  if (countsInDoubt) warnAboutTapeCounts(checked, task);
  warnAboutOutsideFiles(checked, task);
}
