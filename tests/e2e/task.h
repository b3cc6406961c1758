// Building blocks for end-to-end cases: the files of a task and the texts
// the program prints, so that a case states only what makes it different.
#ifndef MULTITAPE_TESTS_E2E_TASK_H_
#define MULTITAPE_TESTS_E2E_TASK_H_

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

// The closing prompt, after a normal end and after a failure line.
extern const char kPrompt[];
// The end banner; the prompt follows it directly.
extern const char kEnd[];
// Printed when a file to be read has one of these characters in its name.
extern const char kRefused[];

// Failure messages.
extern const char kNoOptionFile[];
extern const char kNoTaskFile[];
extern const char kCannotOpen[];
extern const char kTapeStart[];
extern const char kTapeCount[];
extern const char kCommas[];
extern const char kCopyTape[];
extern const char kMoveCount[];
extern const char kLeftEnd[];
extern const char kBadMove[];
extern const char kNoTransition[];
extern const char kCannotWrite[];

// The failure line of a message, followed by the prompt.
std::string failure(const std::string& message);

// A task file line: the six items separated by blanks.
std::string taskLine(const std::string& rules, const std::string& inputs,
                     const std::string& tapes, const std::string& work,
                     const std::string& output, const std::string& delay);

// work/option.txt naming task.txt, task.txt holding `task`, tapes.txt and
// rules.txt.
std::vector<File> taskFiles(const std::string& task, const std::string& tapes,
                            const std::string& rules);

// The copy task: one input tape "#ab", one work tape, no pause; its output
// out.txt holds "#ab#^\n".
extern const char kCopyTask[];
extern const char kCopyTapes[];
extern const char kCopyRules[];
extern const char kCopyOutput[];
std::vector<File> copyTaskFiles();
// The copy task writing its output to `output` (a name as the task file
// gives it).
std::vector<File> copyTaskWritingTo(const std::string& output);
// The copy task with a pause of 100 ms between the steps of continuous
// running, for the tests of that running.
std::vector<File> pausingCopyTaskFiles();
// Its listing; its step views; and everything it prints, prompt included.
extern const char kCopyListing[];
extern const char kCopySteps[];
// What it prints up to the prompt: listing, steps and the banner.
std::string copyRun();
std::string copyTranscript();

// Replaces every "\n" with "\r\n".
std::string withCrLf(const std::string& text);

}  // namespace e2e

#endif  // MULTITAPE_TESTS_E2E_TASK_H_
