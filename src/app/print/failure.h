// Failure: why a task could not be loaded or run. It carries the message
// the program prints (one of the texts of foundation/failure.h, as it
// stands) and what --explain adds: one English line that says where the
// failure comes from. It is made where the failure is found, from what is
// known there (a run's end through runFailure, app/task/run_failure.h),
// and thrown; each mode catches it in one place and prints it with
// printFailure.
#ifndef MULTITAPE_APP_PRINT_FAILURE_H_
#define MULTITAPE_APP_PRINT_FAILURE_H_

#include <utility>

#include "app/print/printout.h"

class Failure {
 public:
  Failure(const char* message, Printout explanation)
      : message_(message), explanation_(std::move(explanation)) {}

  const char* message() const { return message_; }
  const Printout& explanation() const { return explanation_; }

 private:
  const char* message_;
  Printout explanation_;
};

// The failure line through the platform's output calls: a bell, two line
// feeds, the message and a line feed; with explain, the explanation after
// it.
void printFailure(const Failure& failure, bool explain);

#endif  // MULTITAPE_APP_PRINT_FAILURE_H_
