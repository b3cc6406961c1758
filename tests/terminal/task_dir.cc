/*
 * Gives each test a fresh directory made by mkdtemp and removed with everything in it when the
 * object is destroyed, and reads and writes files by names relative to it. writeTask lays out a
 * whole task there: work/option.txt names task.txt, and task.txt names rules.txt, the tape count,
 * tapes.txt, the work tape count, the output file and the delay.
 */
#include "task_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TaskDir::TaskDir() {
  std::string pattern = (fs::temp_directory_path() / "multitape-XXXXXX");
  // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string; throwing stops
  // any test from running without a directory.
  if (mkdtemp(&pattern[0]) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  path_ = pattern;
}

TaskDir::~TaskDir() {
  // The error_code overload keeps the destructor from throwing, even when files are already gone.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TaskDir::write(const std::string& name, const std::string& content) const {
  fs::path file = fs::path(path_) / name;
  // This lets nested names such as "work/option.txt" be written before their folder exists.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string TaskDir::read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::ostringstream content;
  // An unopened file yields no characters, so the result is "".
  content << in.rdbuf();
  return content.str();
}

void TaskDir::copyFixture(const std::string& fixture) const {
  // Copying a directory onto the existing one copies its contents; overwrite_existing lets a
  // fixture replace files already written.
  fs::copy(fs::path(MULTITAPE_FIXTURES) / fixture, path_,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void writeTask(const TaskDir& dir, const Task& task) {
  std::string tapes;
  for (const std::string& word : task.tapes) tapes += word + "\n";
  dir.write("work/option.txt", "task.txt\n");
  // For copyXY this writes "rules.txt 1 tapes.txt 1 out.txt 0".
  dir.write("task.txt", "rules.txt " + std::to_string(task.tapes.size()) +
                            " tapes.txt " + std::to_string(task.workTapes) +
                            " " + task.outputFile + " " +
                            std::to_string(task.delayMs) + "\n");
  dir.write("tapes.txt", tapes);
  dir.write("rules.txt", task.rules);
}
