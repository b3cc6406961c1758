#include "console/display.h"

#include "platform/platform.h"

namespace {

// Bytes from the user's files, as one run (in terminal mode a byte that could
// act as a control code is masked as '?').
void writeBytes(const char* bytes, int32_t n) {
  if (n > 0) platform::writeUserBytes(bytes, n);
}

void writeText(const Text& text) {
  writeBytes(text.data(), text.length());
}

// One listing line per rule of the group: name, blank, transition text.
void printGroupTransitions(const StateGroup& group) {
  for (int32_t t = 0; t < group.transitions.count(); ++t) {
    writeText(group.name);
    platform::write(" ", 1);
    writeText(group.transitions[t]->listingText);
    platform::write("\n", 1);
  }
}

// The tape's cells, yellow on black with the head cell bright white on
// bright red, then blanks to the window width.
void printTape(const Tape& tape, ConsoleSurface& console) {
  const char* cells = tape.cells.data();
  console.setColors(kYellow, kBlack);
  writeBytes(cells, tape.head);
  console.setColors(kBrightWhite, kBrightRed);
  writeBytes(cells + tape.head, 1);
  console.setColors(kYellow, kBlack);
  writeBytes(cells + tape.head + 1, tape.cells.length() - tape.head - 1);
  console.setColors(kBrightWhite, kBlack);
  console.padLine();
}

}  // namespace

void printListing(const PtrList<StateGroup>& groups) {
  for (int32_t g = 0; g < groups.count(); ++g) {
    platform::write("group Sost Name : ");
    writeText(groups[g]->name);
    platform::write("\n", 1);
    printGroupTransitions(*groups[g]);
    platform::write("\n", 1);
  }
}

void showStep(const StateGroup& group, int32_t t, const PtrList<Tape>& tapes,
              ConsoleSurface& console) {
  drawStepRows(group.name, group.transitions[t], tapes, console);
  platform::endView();
}

void drawStepRows(const Text& state, const Transition* rule,
                  const PtrList<Tape>& tapes, ConsoleSurface& console) {
  console.setCursor(0, 0);
  writeText(state);
  if (rule != nullptr) writeText(rule->listingText);
  console.padLine();
  for (int32_t i = 0; i < tapes.count(); ++i) {
    console.setCursor(0, 3 + 2 * i);
    printTape(*tapes[i], console);
  }
}
