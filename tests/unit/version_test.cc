// One version everywhere: the project's (CMakeLists.txt, which --version
// prints and the packages are named by) is the newest version of NEWS.md
// and the one the manual page's title line names. NEWS.md begins with the
// section of what is not released yet, where changes are added.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/cli/version.h"

namespace {

const std::string kSource = MULTITAPE_SOURCE_DIR;

// The file's lines that begin with `start`, in order.
std::vector<std::string> linesStartingWith(const std::string& path,
                                           const std::string& start) {
  std::ifstream in(path);
  std::vector<std::string> found;
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, start.size(), start) == 0) found.push_back(line);
  }
  return found;
}

TEST(VersionTest, NewsNamesTheVersionUnderItsUnreleasedSection) {
  std::vector<std::string> sections =
      linesStartingWith(kSource + "/NEWS.md", "## ");
  ASSERT_GE(sections.size(), 2u) << "NEWS.md has no version sections";
  EXPECT_EQ("## Unreleased", sections[0]);
  EXPECT_EQ("## " MULTITAPE_VERSION, sections[1])
      << "the newest version of NEWS.md is not the project's";
}

TEST(VersionTest, TheManualPageNamesTheVersion) {
  std::vector<std::string> titles =
      linesStartingWith(kSource + "/doc/multitape.1", ".TH ");
  ASSERT_EQ(1u, titles.size());
  EXPECT_NE(std::string::npos,
            titles[0].find("\"multitape " MULTITAPE_VERSION "\""))
      << titles[0];
}

}  // namespace
