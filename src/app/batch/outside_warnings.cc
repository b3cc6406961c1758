/*
 * Builds one warning line for each file that the task names outside its task directory. The rules,
 * tapes and output names are tested in that fixed order through outsideTaskDirectory. Each one
 * found becomes a Printout: the task file's name, the line of the item that named the file, the
 * wording of describeOutsideFile, and the same closing advice. Names that stay inside the
 * directory add nothing.
 */
#include "app/batch/outside_warnings.h"

#include <string>

#include "app/print/line_index.h"
#include "app/task/outside_files.h"
#include "foundation/text_conversion.h"

std::vector<Printout> outsideFileWarnings(const TaskFiles& files,
                                          const Task& task) {
  std::vector<Printout> warnings;
  // A negative itemsEnd means no items of the task file were read, so there is no item line to
  // point to and no warning is made.
  if (files.itemsEnd < 0) return warnings;
  struct Named {
    TaskItem item;
    const Text& name;
  };
  const Named named[] = {{TaskItem::kRules, task.rulesName},
                         {TaskItem::kTapes, files.tapesName},
                         {TaskItem::kOutput, task.outputName}};
  LineIndex lines(files.task);
  std::string taskName = nameOf(files.taskName);
  for (const Named& file : named) {
    Outside how = outsideTaskDirectory(file.name);
    if (how == Outside::kNo) continue;
    // TaskItem values count items from 1 and the items array from 0. The item's begin is an offset
    // into the task file's text, which LineIndex turns into the line number printed after the task
    // file's name.
    int32_t at = files.items[static_cast<int>(file.item) - 1].begin;
    warnings.emplace_back();
    Printout& out = warnings.back();
    out.userBytes(taskName.data(), static_cast<int32_t>(taskName.size()))
        .programText(":" + std::to_string(lines.lineOf(at)) + ": warning: ");
    describeOutsideFile(out, file.item, file.name, how);
    out.programText(": keep every file of the task in the task directory.\n");
  }
  return warnings;
}
