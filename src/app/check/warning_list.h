// The warnings and notes of --check: one line each, "FILE:LINE: warning: "
// and what is wrong and what to do, or "FILE:LINE: note: " and what is
// worth knowing (a note does not count as a warning). The warnings are
// printed first, then the notes, each in the order the files are read (the
// option file, the task file, the tapes file, the rules file), each file's
// by line, and those on one line in the order they were found.
#ifndef MULTITAPE_APP_CHECK_WARNING_LIST_H_
#define MULTITAPE_APP_CHECK_WARNING_LIST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/print/printout.h"
#include "foundation/text.h"

enum class CheckedFile { kOption, kTask, kTapes, kRules };

class WarningList {
 public:
  WarningList();
  WarningList(const WarningList&) = delete;
  WarningList& operator=(const WarningList&) = delete;

  // The name a file is shown by: as the file that names it gives it (up to
  // its first NUL). The option file is .\work\option.txt.
  void setName(CheckedFile file, const Text& name);

  // Starts a warning about a line of a file; the caller writes what
  // follows "FILE:LINE: warning: ", line feed included, before it adds the
  // next warning.
  Printout& add(CheckedFile file, int32_t line);
  // Starts a note in the same way.
  Printout& note(CheckedFile file, int32_t line);

  // The warnings, notes not counted.
  int32_t count() const { return warningCount_; }
  int32_t noteCount() const {
    return static_cast<int32_t>(warnings_.size()) - warningCount_;
  }
  // Puts the lines in order and prints them through the platform's output
  // calls.
  void print();

 private:
  struct Warning {
    bool note;
    CheckedFile file;
    int32_t line;
    Printout text;
  };

  std::string names_[4];
  std::vector<Warning> warnings_;  // the notes among them
  int32_t warningCount_ = 0;
};

#endif  // MULTITAPE_APP_CHECK_WARNING_LIST_H_
