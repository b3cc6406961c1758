/*
 * Collects the warnings and notes of --check and prints each one as "FILE:LINE: warning: " or
 * "note: " followed by its text. Entries that are not streamed go through keep into warnings_,
 * capped at mostKept_. They are sorted stably before printing, so entries on one line stay in the
 * order they were added. streamFile switches one file to streaming: warnings of earlier files
 * print at once, the file's kept warnings move to waiting_, and each new warning about it waits in
 * current_ until the next add or endStream. last_ points at the entry that addFix extends.
 */
#include "app/diagnose/warning_list.h"

#include <algorithm>
#include <utility>

#include "foundation/text_conversion.h"
#include "platform/platform.h"

WarningList::WarningList() {
  names_[static_cast<int>(CheckedFile::kOption)] = ".\\work\\option.txt";
}

void WarningList::setName(CheckedFile file, const Text& name) {
  names_[static_cast<int>(file)] = nameOf(name);
}

Printout& WarningList::add(CheckedFile file, int32_t line, WordSpan about) {
  // The count rises even when the text is streamed or dropped, so count() is the number found.
  ++warningCount_;
  if (streaming_ && file == streamed_) {
    printStreamed();
    while (waitingPrinted_ < waiting_.size() &&
           waiting_[waitingPrinted_].line <= line) {
      printOne(waiting_[waitingPrinted_++]);
    }
    current_.file = file;
    current_.line = line;
    current_.about = about;
    current_.text.clear();
    current_.fixes.clear();
    hasCurrent_ = true;
    last_ = &current_;
    return current_.text;
  }
  return keep(false, file, line, about);
}

Printout& WarningList::note(CheckedFile file, int32_t line, WordSpan about) {
  ++noteCount_;
  return keep(true, file, line, about);
}

Printout& WarningList::keep(bool note, CheckedFile file, int32_t line,
                            WordSpan about) {
  // Once mostKept_ entries are kept, texts and fixes go to dropped_, which is cleared each time
  // and never printed.
  if (warnings_.size() >= mostKept_) {
    dropped_.text.clear();
    dropped_.fixes.clear();
    last_ = &dropped_;
    return dropped_.text;
  }
  warnings_.push_back(Warning{note, file, line, about, Printout(), {}});
  last_ = &warnings_.back();
  return last_->text;
}

void WarningList::addFix(WarningFix fix) {
  if (last_ != nullptr) last_->fixes.push_back(std::move(fix));
}

bool WarningList::printedBefore(const Warning& a, const Warning& b) {
  // A note sorts after every warning; otherwise entries sort by file (in enum order), then by
  // line.
  if (a.note != b.note) return b.note;
  return a.file != b.file ? a.file < b.file : a.line < b.line;
}

void WarningList::sortKept() {
  std::stable_sort(warnings_.begin(), warnings_.end(), printedBefore);
}

void WarningList::printOne(const Warning& warning) const {
  const std::string& name = names_[static_cast<int>(warning.file)];
  platform::writeUserBytes(name.data(), static_cast<int32_t>(name.size()));
  platform::write((":" + std::to_string(warning.line) +
                   (warning.note ? ": note: " : ": warning: "))
                      .c_str());
  warning.text.print();
}

void WarningList::printStreamed() {
  if (hasCurrent_) printOne(current_);
  hasCurrent_ = false;
}

void WarningList::streamFile(CheckedFile file) {
  sortKept();
  std::vector<Warning> kept;
  for (Warning& warning : warnings_) {
    // Notes and later files stay in warnings_ for print(), this file's warnings wait in line
    // order, and earlier files' warnings print now.
    if (warning.note || warning.file > file) {
      kept.push_back(std::move(warning));
    } else if (warning.file == file) {
      waiting_.push_back(std::move(warning));
    } else {
      printOne(warning);
    }
  }
  warnings_ = std::move(kept);
  // last_ may point into the replaced warnings_, so it is reset.
  last_ = nullptr;
  waitingPrinted_ = 0;
  streamed_ = file;
  streaming_ = true;
}

void WarningList::endStream() {
  printStreamed();
  while (waitingPrinted_ < waiting_.size()) {
    printOne(waiting_[waitingPrinted_++]);
  }
  waiting_.clear();
  streaming_ = false;
}

void WarningList::print() {
  sortKept();
  last_ = nullptr;
  for (const Warning& warning : warnings_) printOne(warning);
}
