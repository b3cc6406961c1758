/*
 * Builds the debugger's status line and the help lines. statusLine tries up to three forms, each
 * assembled by joined: breakpoints named with the full keys, then breakpoints counted with the
 * full keys, then counted with the short keys. It returns the first form that fits the columns.
 * keyHelp hands out one fixed list of lines.
 */
#include "app/debug/status_line.h"

#include "app/print/quoting.h"

const char kSteppingKeys[] = "[n]ext [b]ack [c]ontinue [r]everse [q]uit [?]";
const char kShortSteppingKeys[] = "n b c r q ?";
const char kEndKeys[] = "[b]ack [r]everse e[x]it [q]uit [?]";
const char kShortEndKeys[] = "b r x q ?";

namespace {

const char kGap[] = "  ";

// Parts go in a fixed order, each after a two-space gap. Empty parts are skipped, so the line
// never holds a double gap; for example, step 1234 with no place and no breaks gives "step 1,234
// " followed by the keys.
Printout joined(int64_t step, const Printout& where, const Printout& breaks,
                const std::string& keys) {
  Printout line;
  line.programText("step " + withThousands(step));
  for (const Printout* part : {&where, &breaks}) {
    if (part->empty()) continue;
    line.programText(kGap);
    part->appendTo(line);
  }
  if (!keys.empty()) line.programText(kGap + keys);
  return line;
}

}  // namespace

Printout statusLine(int64_t step, const Printout& where, const Printout& breaks,
                    size_t breakCount, const std::string& keys,
                    const std::string& shortKeys, size_t columns) {
  Printout named;
  // The "break " prefix is added only when breaks is non-empty, so an empty list leaves named
  // empty and joined skips it.
  if (!breaks.empty()) named.programText("break ");
  breaks.appendTo(named);
  Printout line = joined(step, where, named, keys);
  if (columns == 0 || line.size() <= columns) return line;
  Printout numbered;
  if (breakCount > 0) {
    numbered.programText(
        counted(static_cast<int64_t>(breakCount), "break", "breaks"));
  }
  line = joined(step, where, numbered, keys);
  if (line.size() <= columns) return line;
  // This third form is returned whatever its length.
  return joined(step, where, numbered, shortKeys);
}

const std::vector<std::string>& keyHelp() {
  // A function-local static, built on the first call; the returned reference stays valid for the
  // rest of the program.
  static const std::vector<std::string> lines = {
      "n, Enter, Right  one step forward",
      "b, Left          one step back",
      "c                continue to a breakpoint, the halt or a failure",
      "r                continue backwards to a breakpoint or step 0",
      "                 (while continuing, any key stops)",
      "g NUMBER Enter   go to that step",
      "B                set or clear a breakpoint on this state",
      "x                at the end: leave (after the halt, write the output",
      "                 file and exit with status 0)",
      "q                quit: no output file, exit status 1",
      "?                these keys",
  };
  return lines;
}
