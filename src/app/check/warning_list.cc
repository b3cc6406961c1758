/*
 * Collects warnings and notes, each with its file, its line and its own Printout of text, and
 * prints them sorted. The option file's name is fixed by the constructor, and the others are set
 * by setName; a file whose name is never set prints an empty name before its line. add counts a
 * warning, while note adds an entry without counting it.
 */
#include "app/check/warning_list.h"

#include <algorithm>

#include "foundation/text_conversion.h"
#include "platform/platform.h"

WarningList::WarningList() {
  names_[static_cast<int>(CheckedFile::kOption)] = ".\\work\\option.txt";
}

void WarningList::setName(CheckedFile file, const Text& name) {
  names_[static_cast<int>(file)] = nameOf(name);
}

Printout& WarningList::add(CheckedFile file, int32_t line) {
  ++warningCount_;
  // The returned reference points into the vector, and the next push_back may move the elements.
  // The caller has to finish writing before it adds another entry.
  warnings_.push_back(Warning{false, file, line, Printout()});
  return warnings_.back().text;
}

Printout& WarningList::note(CheckedFile file, int32_t line) {
  warnings_.push_back(Warning{true, file, line, Printout()});
  return warnings_.back().text;
}

void WarningList::print() {
  // stable_sort keeps the order in which entries were added for the same kind, file and line.
  // Files sort in the CheckedFile order: option, task, tapes, rules.
  std::stable_sort(warnings_.begin(), warnings_.end(),
                   [](const Warning& a, const Warning& b) {
                     // When the kinds differ, a comes first exactly when b is the note, so every
                     // warning prints before every note.
                     if (a.note != b.note) return b.note;
                     return a.file != b.file ? a.file < b.file
                                             : a.line < b.line;
                   });
  for (const Warning& warning : warnings_) {
    const std::string& name = names_[static_cast<int>(warning.file)];
    platform::writeUserBytes(name.data(), static_cast<int32_t>(name.size()));
    platform::write((":" + std::to_string(warning.line) +
                     (warning.note ? ": note: " : ": warning: "))
                        .c_str());
    warning.text.print();
  }
}
