// Names of the task file that lead out of the task directory, with either
// slash, and the names that stay inside.
#include "app/task/outside_files.h"

#include <gtest/gtest.h>

#include <string>

#include "unit_support.h"

namespace {

// Pairs a name as the task file gives it with the verdict outsideTaskDirectory must return for it.
struct Where {
  std::string name;
  Outside how;
};

TEST(OutsideFiles, WhereANameLeads) {
  // '..' counts only as a whole part between separators, so "..rules.txt" stays inside. Going down
  // and back up nets nothing, as in "sub\\..", while "a\\..\\..\\b" ends one level above the start
  // and is kUp. A drive needs a letter and a colon as the first two bytes, which "1:" and "ab:"
  // lack.
  const Where cases[] = {
      {"rules.txt", Outside::kNo},
      {"rules\\r.txt", Outside::kNo},
      {"a/b/c.txt", Outside::kNo},
      {".\\rules.txt", Outside::kNo},
      {"a\\..\\rules.txt", Outside::kNo},  // down and up again
      {"a\\\\..\\r.txt", Outside::kNo},    // an empty part stays
      {"..rules.txt", Outside::kNo},       // ".." only as a whole part
      {"rules..txt", Outside::kNo},
      {"..", Outside::kUp},
      {"..\\rules.txt", Outside::kUp},
      {"../rules.txt", Outside::kUp},
      {".\\..\\rules.txt", Outside::kUp},
      {"a\\..\\..\\b\\rules.txt", Outside::kUp},
      {"a/../../rules.txt", Outside::kUp},
      {"sub\\..", Outside::kNo},
      {"\\rules.txt", Outside::kAbsolute},
      {"/tmp/rules.txt", Outside::kAbsolute},
      {"\\\\server\\share\\r.txt", Outside::kAbsolute},
      {"C:rules.txt", Outside::kDrive},
      {"c:\\tasks\\r.txt", Outside::kDrive},
      {"z:/r.txt", Outside::kDrive},
      {"1:r.txt", Outside::kNo},  // not a drive letter
      {"ab:r.txt", Outside::kNo},
      {"", Outside::kNo},
      {std::string("r.txt\0..\\x", 10), Outside::kNo},  // up to the NUL
  };
  for (const Where& c : cases) {
    // The quotes make an empty name visible in a failure trace as ''.
    SCOPED_TRACE("'" + c.name + "'");
    Text name;
    unit::appendBytes(name, c.name);
    EXPECT_EQ(c.how, outsideTaskDirectory(name));
  }
}

TEST(OutsideFiles, Description) {
  struct Said {
    TaskItem item;
    std::string name;
    std::string text;
  };
  // Each expected sentence names the item's kind and number, quotes the name unchanged, and gives
  // one reason per verdict: kUp, kAbsolute and kDrive.
  const Said cases[] = {
      {TaskItem::kRules, "..\\rules.txt",
       "the rules file '..\\rules.txt' (item 1) is outside the task directory "
       "(its '..' leads out of it)"},
      {TaskItem::kTapes, "/tmp/t.txt",
       "the tapes file '/tmp/t.txt' (item 3) is outside the task directory "
       "(an absolute path)"},
      {TaskItem::kOutput, "D:out.txt",
       "the output file 'D:out.txt' (item 5) is outside the task directory "
       "(a path on a drive)"},
  };
  for (const Said& c : cases) {
    Text name;
    unit::appendBytes(name, c.name);
    Printout out;
    // The verdict passed in is the one the classification test checks, so the reason in the text
    // follows from it.
    describeOutsideFile(out, c.item, name, outsideTaskDirectory(name));
    EXPECT_EQ(c.text, out.bytes());
  }
}

}  // namespace
