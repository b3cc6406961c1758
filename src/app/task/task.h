// Task: what the files of a task give, as loadTask and loadRules
// (app/task/task_loader.h) read them: the state table with its tape counts
// and its rules, the input tapes (then the blank work tapes) in a run of
// that table, the names the task file gives, the rules file's bytes and
// the pause between steps. Every mode loads its task into one.
#ifndef MULTITAPE_APP_TASK_TASK_H_
#define MULTITAPE_APP_TASK_TASK_H_

#include <cstdint>

#include "foundation/text.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

// The largest number of tapes: tape i is drawn on row 3 + 2i, which must
// stay a console coordinate.
const int32_t kMaxTapes = 16383;

// The files the task file names, by their item number in it.
enum class TaskItem { kRules = 1, kTapes = 3, kOutput = 5 };
// "rules file", "tapes file", "output file".
inline const char* fileOfItem(TaskItem item) {
  return item == TaskItem::kRules   ? "rules file"
         : item == TaskItem::kTapes ? "tapes file"
                                    : "output file";
}

// Where loading reads a task's files from: the disk, unless a reader
// gives a file's bytes in its place (the language server gives the
// editor's unsaved text of a file open there). read fills content with
// the bytes of the file named `name` (as the task names it, relative to
// the current directory) and returns true, or returns false: the file is
// then read from the disk.
struct FileReader {
  bool (*read)(const void* context, const Text& name, Text& content);
  const void* context;
};

// Members are torn down in the reverse order: the run (whose current state
// points into the table) before the table.
struct Task {
  Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  // The task directory as the command line named it, for explanations;
  // null: the current one.
  const char* taskDir = nullptr;
  StateTable table;     // the tape counts, then the rules
  RunState run;         // the tapes: input tapes, then blank work tapes
  Text rulesName;       // item 1 of the task file
  Text outputName;      // item 5
  Text rulesText;       // the rules file's bytes, once read
  int32_t delayMs = 0;  // item 6: the pause between steps, in milliseconds
  const FileReader* reader = nullptr;  // null: every file from the disk
};

#endif  // MULTITAPE_APP_TASK_TASK_H_
