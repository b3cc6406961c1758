#include "program.h"

#include <stdlib.h>

#include <filesystem>
#include <sstream>

namespace {

std::string environmentOr(const char* name, const std::string& fallback) {
  const char* value = getenv(name);
  return value != nullptr && value[0] != '\0' ? value : fallback;
}

}  // namespace

ProgramCommand multitapeIn(const std::string& directory) {
  ProgramCommand command;
  std::istringstream runner(environmentOr("MULTITAPE_RUNNER", ""));
  for (std::string word; runner >> word;) command.argv.push_back(word);
  // The program runs in the task's directory: a relative name is taken
  // from where the tests started.
  std::string exe = environmentOr("MULTITAPE_EXE", MULTITAPE_BINARY);
  command.argv.push_back(std::filesystem::absolute(exe).string());
  command.directory = directory;
  return command;
}

bool programHasRunner() {
  return !environmentOr("MULTITAPE_RUNNER", "").empty();
}
