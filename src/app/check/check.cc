/*
 * Runs --check. checkWholeTask loads the task into a CheckedTask and keeps its failure in the
 * report. Only when loading worked does it print the listing and look for the loaded task's
 * warnings. printCheckReport then prints the failure, the list and the total, and gives the exit
 * status. checkMode puts both between platform::start and platform::finish.
 */
#include "app/check/check.h"

#include <string>

#include "app/diagnose/checked_task.h"
#include "app/print/quoting.h"
#include "console/display.h"
#include "platform/platform.h"

void checkWholeTask(const char* taskDir, CheckReport* report) {
  CheckedTask checked;
  checked.task.taskDir = taskDir;
  WarningList& warnings = report->warnings;
  loadCheckedTask(checked, warnings);
  report->failure = checked.failure;
  // After a failure, no listing is printed and the loaded-task warnings are not looked for; only
  // what loading itself reported stays in the list.
  if (checked.failure) return;
  printListing(checked.task.table.groups);
  warnAboutLoadedTask(checked, warnings, true);
}

int printCheckReport(CheckReport& report) {
  if (report.failure) printFailure(*report.failure, true);
  report.warnings.print();
  int32_t count = report.warnings.count();
  if (!report.failure) {
    std::string total =
        count == 0 ? "no warnings" : counted(count, "warning", "warnings");
    platform::write((total + "\n").c_str());
  }
  // The count holds warnings only, so a report with nothing but notes still exits with 0.
  return report.failure || count > 0 ? 1 : 0;
}

int checkMode(const char* taskDir) {
  platform::start();
  CheckReport report;
  checkWholeTask(taskDir, &report);
  return platform::finish(printCheckReport(report));
}
