// The folders of src/ are layers, as the table of DEVELOPERS.md ("Layout")
// says: each row names, in its last column, the folders it may include
// from (in backquotes), and what those may include is allowed too. Every
// `#include "..."` of src/ is checked against that table, so the written
// rule and the code cannot drift apart: a mode that includes another, a
// folder that includes one above it, or a folder without a row fails here.
// And no file includes, through other files, one that includes it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = MULTITAPE_SOURCE_DIR;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The folder of a path under src/ ("app/run" for "app/run/run.h").
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The words between backquotes in text.
std::vector<std::string> quotedWords(const std::string& text) {
  std::vector<std::string> words;
  size_t open = text.find('`');
  while (open != std::string::npos) {
    size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    words.push_back(text.substr(open + 1, close - open - 1));
    open = text.find('`', close + 1);
  }
  return words;
}

// Each folder of src/ with a row in the table, and the folders its row
// names in its last column.
std::map<std::string, std::vector<std::string>> layerTable() {
  std::map<std::string, std::vector<std::string>> table;
  std::istringstream lines(readFile(kSource / "DEVELOPERS.md"));
  std::string line;
  const std::string rowStart = "| `src/";
  while (std::getline(lines, line)) {
    if (line.compare(0, rowStart.size(), rowStart) != 0) continue;
    size_t end = line.find("/`", rowStart.size());
    size_t last = line.rfind(" | ");
    if (end == std::string::npos || last == std::string::npos) continue;
    std::string folder = line.substr(rowStart.size(), end - rowStart.size());
    table[folder] = quotedWords(line.substr(last));
  }
  return table;
}

// The folders `folder` may include from: those its row names, and what
// those may include, and so on.
std::set<std::string> allowedFrom(
    const std::string& folder,
    const std::map<std::string, std::vector<std::string>>& table) {
  std::set<std::string> allowed;
  std::vector<std::string> next = {folder};
  while (!next.empty()) {
    std::string f = next.back();
    next.pop_back();
    auto row = table.find(f);
    if (row == table.end()) continue;
    for (const std::string& word : row->second) {
      if (table.count(word) > 0 && allowed.insert(word).second) {
        next.push_back(word);
      }
    }
  }
  return allowed;
}

// Every source file of src/ (by its path under src/) with the files its
// #include "..." lines name, in order.
std::map<std::string, std::vector<std::string>> sourceIncludes() {
  std::map<std::string, std::vector<std::string>> files;
  fs::path src = kSource / "src";
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cc" && ext != ".in") continue;
    std::string name = entry.path().lexically_relative(src).generic_string();
    std::vector<std::string>& includes = files[name];
    std::istringstream lines(readFile(entry.path()));
    std::string line;
    const std::string directive = "#include \"";
    while (std::getline(lines, line)) {
      if (line.compare(0, directive.size(), directive) != 0) continue;
      size_t close = line.find('"', directive.size());
      if (close == std::string::npos) continue;
      includes.push_back(
          line.substr(directive.size(), close - directive.size()));
    }
  }
  return files;
}

TEST(IncludeLayersTest, TheTableHasEveryFolderOfTheSource) {
  std::map<std::string, std::vector<std::string>> table = layerTable();
  ASSERT_GE(table.size(), 5u) << "no layer table found in DEVELOPERS.md";
  std::set<std::string> folders;
  for (const auto& file : sourceIncludes())
    folders.insert(folderOf(file.first));
  for (const std::string& folder : folders) {
    EXPECT_EQ(1u, table.count(folder))
        << "src/" << folder << "/ has no row in the table of DEVELOPERS.md";
  }
  for (const auto& row : table) {
    for (const std::string& word : row.second) {
      EXPECT_EQ(1u, table.count(word))
          << "the row of src/" << row.first << "/ names `" << word
          << "`, which is no folder of the table";
    }
  }
}

TEST(IncludeLayersTest, EveryIncludeGoesToTheFolderOrOneItMayUse) {
  std::map<std::string, std::vector<std::string>> table = layerTable();
  for (const auto& file : sourceIncludes()) {
    std::string folder = folderOf(file.first);
    std::set<std::string> allowed = allowedFrom(folder, table);
    for (const std::string& included : file.second) {
      std::string to = folderOf(included);
      if (to == folder || allowed.count(to) > 0) continue;
      ADD_FAILURE() << "src/" << file.first << " includes \"" << included
                    << "\", but src/" << folder << "/ may not include from src/"
                    << to << "/ (the table of DEVELOPERS.md)";
    }
  }
}

TEST(IncludeLayersTest, NoFileIncludesOneThatIncludesItBack) {
  std::map<std::string, std::vector<std::string>> files = sourceIncludes();
  // Depth-first, each file once; a file on the path that is reached again
  // closes a circle.
  std::map<std::string, int> state;  // 1: on the path, 2: done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& f) {
    state[f] = 1;
    path.push_back(f);
    for (const std::string& included : files[f]) {
      if (files.count(included) == 0) continue;  // generated, or elsewhere
      if (state[included] == 1) {
        std::string circle;
        for (auto p = std::find(path.begin(), path.end(), included);
             p != path.end(); ++p) {
          circle += *p + " -> ";
        }
        ADD_FAILURE() << "an include circle: " << circle << included;
      } else if (state[included] == 0) {
        visit(included);
      }
    }
    path.pop_back();
    state[f] = 2;
  };
  for (const auto& file : files) {
    if (state[file.first] == 0) visit(file.first);
  }
}

}  // namespace
