/*
 * Classifies a task file name by walking its path parts with a depth counter, and words the
 * warning for a name found outside the task directory.
 */
#include "app/task/outside_files.h"

#include <string>

#include "app/print/quoting.h"

namespace {

bool isSlash(char c) {
  return c == '/' || c == '\\';
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

Outside outsideTaskDirectory(const Text& name) {
  const char* bytes = name.data();
  int32_t n = 0;
  while (n < name.length() && bytes[n] != '\0') ++n;
  if (n > 0 && isSlash(bytes[0])) return Outside::kAbsolute;
  // The slash test comes first, so a name starting with a slash is kAbsolute; a drive needs at
  // least two bytes, as in "C:".
  if (n > 1 && isLetter(bytes[0]) && bytes[1] == ':') return Outside::kDrive;
  int32_t depth = 0;
  for (int32_t begin = 0; begin < n;) {
    int32_t end = begin;
    while (end < n && !isSlash(bytes[end])) ++end;
    std::string part(bytes + begin, static_cast<size_t>(end - begin));
    if (part == "..") {
      // The first ".." that takes depth below zero decides: "a\..\..\b" goes to depth 1, then 0,
      // then -1 at the second "..", so it is kUp even though "b" follows.
      if (--depth < 0) return Outside::kUp;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    begin = end + 1;
  }
  return Outside::kNo;
}

void describeOutsideFile(Printout& out, TaskItem item, const Text& name,
                         Outside how) {
  out.programText(std::string("the ") + fileOfItem(item) + " ");
  quoteName(out, name);
  // The item number printed is the enum's value, which is the item's number in the task file: 1, 3
  // or 5.
  out.programText(" (item " + std::to_string(static_cast<int>(item)) +
                  ") is outside the task directory (");
  // By Outside's values, kNo first.
  static const char* const kWhy[] = {"", "its '..' leads out of it",
                                     "an absolute path", "a path on a drive"};
  // The Outside value indexes kWhy directly, so the array has to keep the enum's order.
  out.programText(std::string(kWhy[static_cast<int>(how)]) + ")");
}
