// Step views on a POSIX terminal, captured with screen changes on: the
// first view after the clearing is sent whole, later ones as the cells
// that changed, each ending with the cursor where the whole view leaves
// it, and text outside a view makes the next view whole again.
#include <gtest/gtest.h>

#include <string>

#include "console/console_surface.h"
#include "console/display.h"
#include "platform/platform.h"
#include "unit_support.h"

namespace {

class ScreenChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::captureScreenChanges(true);
    platform::startCapture(true, 30, 10);
    platform::setKeys("");
    console.init();
    unit::loadMachine(machine, {"#ab"}, 1, unit::copyRules());
    console.clearScreen();
    platform::takeCaptured();
  }
  void TearDown() override {
    platform::takeCaptured();
    platform::captureScreenChanges(false);
  }

  std::string view(int32_t head) {
    machine.run.tapes[0]->head = head;
    showStep(*machine.table.groups[0], 0, machine.run.tapes, console);
    return platform::takeCaptured();
  }

  unit::LoadedMachine machine;
  ConsoleSurface console;
};

const std::string kHeader = "q0[#,#] |-> [#] RR q1";

TEST_F(ScreenChangesTest, WholeFirstThenChangesThenWholeAfterText) {
  std::string whole = view(0);
  EXPECT_EQ(0u, whole.find("\x1b[1;1H" + kHeader + "         "));
  // Every view sent as changes ends as the whole view does: after tape 1's
  // padding with a wrap pending, which rewriting that cell brings back.
  const std::string kBack = "\x1b[6;30H ";
  // The same view; its header row now comes in the bright white on black
  // the first view ended in (the first came in the terminal's colours),
  // which the terminal already shows.
  EXPECT_EQ("\x1b[1;1H" + kHeader + "         " + kBack, view(0));
  // Once more: nothing but the placement that starts every view and the
  // way back.
  EXPECT_EQ("\x1b[1;1H" + kBack, view(0));
  // The head one cell on: the old head cell yellow, the new one red, and
  // the last cell in its colours (bright white on black).
  EXPECT_EQ(
      "\x1b[1;1H\x1b[4;1H\x1b[0;93;40m#\x1b[0;97;101ma\x1b[6;30H"
      "\x1b[0;97;40m ",
      view(1));
  // Text outside a view: the cursor stands where the whole view leaves it.
  platform::write("x");
  EXPECT_EQ("x", platform::takeCaptured());
  EXPECT_EQ(whole.substr(whole.find("\x1b[1;1H")), view(0));
}

}  // namespace
