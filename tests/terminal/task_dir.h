// TaskDir: a fresh temporary directory for one run of the program, removed
// with everything in it when the object goes. writeTask fills it with the
// option file work/option.txt (the program's .\work\option.txt) and the
// files it names.
#ifndef MULTITAPE_TESTS_TERMINAL_TASK_DIR_H_
#define MULTITAPE_TESTS_TERMINAL_TASK_DIR_H_

#include <string>
#include <vector>

class TaskDir {
 public:
  TaskDir();
  ~TaskDir();
  TaskDir(const TaskDir&) = delete;
  TaskDir& operator=(const TaskDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file, making its directories; the name is relative.
  void write(const std::string& name, const std::string& content) const;
  // The file's content, or "" when it cannot be read.
  std::string read(const std::string& name) const;
  // Copies the files of tests/fixtures/terminal/<fixture> in.
  void copyFixture(const std::string& fixture) const;

 private:
  std::string path_;
};

// A task: rules.txt with the given rules, tapes.txt with one word per input
// tape, the work tape count, the output file (as the task file names it)
// and the delay between steps.
struct Task {
  std::string rules;
  std::vector<std::string> tapes;
  int workTapes = 1;
  std::string outputFile = "out.txt";
  int delayMs = 0;
};

void writeTask(const TaskDir& dir, const Task& task);

#endif  // MULTITAPE_TESTS_TERMINAL_TASK_DIR_H_
