// The warnings and notes of --check: one line each, "FILE:LINE: warning: "
// and what is wrong and what to do, or "FILE:LINE: note: " and what is
// worth knowing (a note does not count as a warning). The warnings are
// printed first, then the notes, each in the order the files are read (the
// option file, the task file, the tapes file, the rules file), each file's
// by line, and those on one line in the order they were found.
//
// A file's warnings can also be printed as they are found (streamFile),
// when they are found in order of lines: a check of a large file then
// keeps one warning at a time, not all of them.
//
// Each warning and note also says which bytes of its file it is about (a
// word, or a rule's words) and, when a warning has an obvious fix, the
// bytes that fix it: the language server shows them in the editor.
#ifndef MULTITAPE_APP_DIAGNOSE_WARNING_LIST_H_
#define MULTITAPE_APP_DIAGNOSE_WARNING_LIST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/print/printout.h"
#include "foundation/text.h"
#include "foundation/token_reader.h"

enum class CheckedFile { kOption, kTask, kTapes, kRules };

// A change that mends what a warning is about: the bytes `replaced` of its
// file become `with`.
struct WarningFix {
  std::string title;  // what it does, for a menu
  WordSpan replaced;
  std::string with;
};

class WarningList {
 public:
  WarningList();
  WarningList(const WarningList&) = delete;
  WarningList& operator=(const WarningList&) = delete;

  // The name a file is shown by: as the file that names it gives it (up to
  // its first NUL). The option file is .\work\option.txt.
  void setName(CheckedFile file, const Text& name);

  struct Warning {
    bool note;
    CheckedFile file;
    int32_t line;
    WordSpan about;  // the bytes of the file it is about
    Printout text;
    std::vector<WarningFix> fixes;
  };

  // Starts a warning about a line of a file, and the bytes `about` of the
  // file on that line (or from it on); the caller writes what follows
  // "FILE:LINE: warning: ", line feed included, before it adds the next
  // warning.
  Printout& add(CheckedFile file, int32_t line, WordSpan about);
  // Starts a note in the same way.
  Printout& note(CheckedFile file, int32_t line, WordSpan about);
  // Gives the warning just started a fix.
  void addFix(WarningFix fix);

  // Keeps the texts of at most `most` warnings and notes; those after
  // them are counted and dropped, so a list that is not streamed stays
  // small whatever the files hold.
  void keepAtMost(size_t most) { mostKept_ = most; }
  // The warnings and notes kept (not those printed), in the order added.
  const std::vector<Warning>& kept() const { return warnings_; }

  // Prints the warnings of the files before `file`, in order; from now on
  // each warning added about `file` is printed once the next is added (or
  // at endStream), after those about it added before on lines up to its
  // own. They must come in order of lines, and no warning about an
  // earlier file may follow. Notes are still kept for print().
  void streamFile(CheckedFile file);
  // Prints the last warning streamed and the rest of those kept about the
  // streamed file.
  void endStream();

  // The warnings, notes not counted.
  int32_t count() const { return warningCount_; }
  int32_t noteCount() const { return noteCount_; }
  // Puts the lines kept in order and prints them through the platform's
  // output calls.
  void print();

 private:
  // Warnings before notes, then by file, then by line.
  static bool printedBefore(const Warning& a, const Warning& b);
  void sortKept();
  void printOne(const Warning& warning) const;
  // Prints the streamed warning waiting for its text, if any.
  void printStreamed();
  // Where the text of a warning kept goes: the list, or nowhere once it
  // holds mostKept_.
  Printout& keep(bool note, CheckedFile file, int32_t line, WordSpan about);

  std::string names_[4];
  std::vector<Warning> warnings_;  // kept to be printed; the notes among them
  int32_t warningCount_ = 0;
  int32_t noteCount_ = 0;
  // Streaming: the file, those of its warnings kept from before (in order)
  // and how many of them are printed, and the warning being written.
  bool streaming_ = false;
  CheckedFile streamed_ = CheckedFile::kOption;
  std::vector<Warning> waiting_;
  size_t waitingPrinted_ = 0;
  bool hasCurrent_ = false;
  Warning current_{false, CheckedFile::kOption, 0, {0, 0}, Printout(), {}};
  size_t mostKept_ = SIZE_MAX;
  Warning dropped_{false, CheckedFile::kOption, 0, {0, 0}, Printout(), {}};
  Warning* last_ = nullptr;  // the warning just started
};

#endif  // MULTITAPE_APP_DIAGNOSE_WARNING_LIST_H_
