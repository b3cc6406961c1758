/*
 * Builds the English lines that --explain prints when loading a task fails, one Printout per kind
 * of failure, each ending in a line feed. File and task names go through quoteName, and words from
 * the user's files go through quote or cutToQuoteLimit, so their bytes are shown quoted rather
 * than raw. A rule failure is told in three steps: placeRule names the file, the lines and the
 * words of the rule; ruleMistake says what is wrong with the failing word; and explainRule adds
 * the tape counts the rules seem written for when they differ from the task file's.
 */
#include "app/task/task_explanations.h"

#include <string>

#include "app/print/line_index.h"
#include "app/print/quoting.h"
#include "app/task/task.h"
#include "app/task/written_counts.h"
#include "files/whole_file.h"
#include "foundation/failure.h"
#include "machine/rule_words.h"

namespace {

// A name counts as empty when it has no bytes or its first byte is NUL, so a name that reads as
// blank is reported as missing rather than as unopenable.
bool emptyName(const Text& name) {
  return name.length() == 0 || name.data()[0] == '\0';
}

// True when the name holds any of 7 characters of kRefusedCharacters; such a name gets
// kRefusedHint in place of the plain reason it cannot be opened.
bool refusedName(const Text& name) {
  return name.findAny(kRefusedCharacters, 7) != -1;
}

const char kRefusedHint[] =
    ": a name may not hold any of / * ? \" < > | (directories are "
    "separated with \\).\n";
const char kOpenHint[] =
    " cannot be opened (missing, not readable, or a directory).\n";

// Names a rule's word by its number for the messages; any number other than kReadSetsWord and
// kWritesWord is called the moves.
const char* wordName(int32_t word) {
  switch (word) {
    case kReadSetsWord:
      return "read sets";
    case kWritesWord:
      return "writes";
    default:
      return "moves";
  }
}

// "The rules file 'rules.txt', line 3, rule '...': " (lines 3 to 4 when its
// words run over two lines).
void placeRule(Printout& why, const Text& rulesName, const Text& rules,
               int32_t at, const RuleWords& words) {
  why.programText("The rules file ");
  quoteName(why, rulesName);
  LineIndex lines(rules);
  int32_t first = lines.lineOf(at);
  int32_t last =
      words.count == 0 ? first : lines.lineOf(words.start[words.count - 1]);
  if (first == last) {
    why.programText(", line " + std::to_string(first));
  } else {
    why.programText(", lines " + std::to_string(first) + " to " +
                    std::to_string(last));
  }
  why.programText(", rule '");
  for (int32_t w = 0; w < words.count; ++w) {
    if (w > 0) why.programText(" ");
    // Each word is cut to the quote limit, so a very long word does not flood the line.
    cutToQuoteLimit(why, rules.data() + words.start[w], words.length[w]);
  }
  why.programText("': ");
}

// What is wrong with the failing word of a rule, as a sentence without
// its line feed.
void ruleMistake(Printout& why, const char* message, int32_t word,
                 const Text& rules, const RuleWords& words,
                 const StateTable& table) {
  // word is 1-based, as start[word - 1] shows, so a number past the rule's count means the text
  // ended first. Example: a rule of 3 words failing at word 4 reads "the rule has only 3 words:
  // the file ends before its ... (word 4)."
  if (word > words.count) {
    why.programText("the rule has only " +
                    counted(words.count, "word", "words") +
                    ": the file ends before its " + wordName(word) + " (word " +
                    std::to_string(word) + ").");
    return;
  }
  why.programText(std::string("the ") + wordName(word) + " ");
  const char* bytes = rules.data() + words.start[word - 1];
  int32_t n = words.length[word - 1];
  quote(why, bytes, n);
  why.programText(" (word " + std::to_string(word) + ") ");
  std::string tapes = counted(table.tapeCount, "tape", "tapes");
  // The message is compared by address, so only the kMoveCount and kCopyTape constants themselves
  // pick these branches; any other message is told by which word failed.
  if (message == failure::kMoveCount) {
    why.programText("are " + counted(n, "letter", "letters") +
                    ": there must be one move letter per tape (" + tapes +
                    ").");
  } else if (message == failure::kCopyTape) {
    // Tapes are numbered from 0, so with 3 tapes the range given is 0 to 2.
    why.programText(
        "copy from a tape that does not exist: \\N must name one of "
        "the tapes 0 to " +
        std::to_string(table.tapeCount - 1) + ".");
  } else if (word == kReadSetsWord) {
    why.programText("must be one element per tape (" + tapes +
                    "), separated by commas; several symbols go in braces, as "
                    "{ab}.");
  } else {
    why.programText("must be one element per work tape (" +
                    counted(table.workTapeCount, "work tape", "work tapes") +
                    "), separated by commas.");
  }
}

}  // namespace

Printout explainOptionFile(const char* taskDir) {
  Printout why;
  why.programText("The option file .\\work\\option.txt cannot be opened in ");
  if (taskDir == nullptr) {
    why.programText("the current directory (the task directory).\n");
    return why;
  }
  why.programText("the task directory ");
  // taskDir is a NUL-terminated string whose length is counted here, so that quote gets a byte
  // count.
  int32_t n = 0;
  while (taskDir[n] != '\0') ++n;
  quote(why, taskDir, n);
  why.programText(".\n");
  return why;
}

Printout explainTaskFile(const Text& name) {
  Printout why;
  if (emptyName(name)) {
    why.programText(
        "The option file .\\work\\option.txt names no task file: its "
        "first word is missing.\n");
    return why;
  }
  why.programText("The task file ");
  quoteName(why, name);
  why.programText(", the first word of .\\work\\option.txt,");
  // A name with a refused character gets the refused hint after " cannot be opened"; otherwise
  // kOpenHint, which begins with its own " cannot be opened".
  why.programText(refusedName(name)
                      ? std::string(" cannot be opened") + kRefusedHint
                      : kOpenHint);
  return why;
}

Printout explainTaskItem(TaskItem item, const Text& name) {
  Printout why;
  const char* file = fileOfItem(item);
  // The item's number in the task file is its TaskItem value cast to int.
  std::string number = std::to_string(static_cast<int>(item));
  if (emptyName(name)) {
    why.programText(std::string("The task file names no ") + file +
                    ": its item " + number + " is missing.\n");
    return why;
  }
  why.programText(std::string("The ") + file + " ");
  quoteName(why, name);
  why.programText(", item " + number + " of the task file,");
  // Only the output file is written rather than opened, and a plain failure to write it gets no
  // guessed cause: the sentence ends after " cannot be written".
  const char* cannot =
      item == TaskItem::kOutput ? " cannot be written" : " cannot be opened";
  if (refusedName(name)) {
    why.programText(std::string(cannot) + kRefusedHint);
  } else if (item == TaskItem::kOutput) {
    why.programText(std::string(cannot) + ".\n");
  } else {
    why.programText(kOpenHint);
  }
  return why;
}

Printout explainTapeCount(int32_t inputs, int32_t work) {
  Printout why;
  why.programText(
      "The task file gives " + counted(inputs, "input tape", "input tapes") +
      " (item 2) and " + counted(work, "work tape", "work tapes") +
      " (item 4): neither may be negative, and there may be at most " +
      std::to_string(kMaxTapes) + " tapes in all.\n");
  return why;
}

Printout explainTapeStart(const Text& tapesName, int32_t inputs, int32_t tape,
                          const Text& word) {
  Printout why;
  // An empty word means the tapes file ran out, so tape, the 0-based index of the missing tape, is
  // also the count of words the file held. Example: 3 input tapes and a file of 2 words gives
  // "holds 2 words, but the task file gives 3 input tapes".
  if (word.length() == 0) {
    why.programText("The tapes file ");
    quoteName(why, tapesName);
    why.programText(" holds " + counted(tape, "word", "words") +
                    ", but the task file gives " +
                    counted(inputs, "input tape", "input tapes") +
                    " (item 2): one word per input tape.\n");
    return why;
  }
  // Tapes count from 0 and words of the file from 1, hence word tape + 1.
  why.programText("Input tape " + std::to_string(tape) + ", word " +
                  std::to_string(tape + 1) + " of the tapes file ");
  quoteName(why, tapesName);
  why.programText(", is ");
  quote(why, word);
  why.programText(": it must begin with '#'.\n");
  return why;
}

Printout explainTapeTooLong(const Text& tapesName, int32_t tape, int32_t length,
                            int32_t longest) {
  Printout why;
  why.programText("Input tape " + std::to_string(tape) + ", word " +
                  std::to_string(tape + 1) + " of the tapes file ");
  quoteName(why, tapesName);
  why.programText(", is " + counted(length, "byte", "bytes") +
                  " long: a tape can start with at most " +
                  counted(longest, "cell", "cells") + ".\n");
  return why;
}

Printout explainRule(const char* message, const Text& rulesName,
                     const Text& rules, const ParsePosition& position,
                     const StateTable& table) {
  Printout why;
  // The rule's words are found again from the start the parser recorded, so the place and the
  // faulty word both come from the rules text itself.
  RuleWords words = ruleWordsAt(rules, position.ruleAt);
  placeRule(why, rulesName, rules, position.ruleAt, words);
  ruleMistake(why, message, position.word, rules, words, table);
  TapeCounts given;
  given.tapes = table.tapeCount;
  given.work = table.workTapeCount;
  TapeCounts written;
  // The counts hint is added only when findWrittenCounts finds other counts under which every rule
  // parses. At least one count differs there, so one matching count means exactly one differs and
  // the sentence goes singular. Example: given 3 tapes with 1 work and written 2 with 1 work, the
  // work counts match, so it reads "the task file's count, 2 input tapes (item 2), is the likely
  // cause."
  if (findWrittenCounts(rules, given, &written)) {
    bool one = given.inputs() == written.inputs() || given.work == written.work;
    why.programText(" The rules are written for " + tapesInAll(written) +
                    ": the task file's " + (one ? "count, " : "counts, ") +
                    countsThatDiffer(given, written) +
                    (one ? ", is" : ", are") + " the likely cause.");
  }
  // The line feed goes last, after the optional hint, so the explanation stays one line.
  why.programText("\n");
  return why;
}
