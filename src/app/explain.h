// Explanations: the English line --explain prints after a failure message,
// saying where the failure comes from. Whatever finds a failure (or turns a
// step's result into one) makes its Failure (app/failure.h) with one of
// these: one line that ends in a line feed. Names, words and symbols from
// the user's files are quoted and kept as the user's bytes; one longer than
// 100 bytes is cut there, "...".
#ifndef MULTITAPE_APP_EXPLAIN_H_
#define MULTITAPE_APP_EXPLAIN_H_

#include <cstdint>
#include <string>

#include "app/printout.h"
#include "foundation/text.h"
#include "machine/engine.h"
#include "machine/rules_parser.h"
#include "machine/run_state.h"
#include "machine/state_table.h"

// The files the task file names, by their item number in it.
enum class TaskItem { kRules = 1, kTapes = 3, kOutput = 5 };

// .\work\option.txt cannot be opened; taskDir is the task directory as the
// command line named it, or null for the current one.
Printout explainOptionFile(const char* taskDir);
// The task file, named by the option file, cannot be opened.
Printout explainTaskFile(const Text& name);
// A file the task file names cannot be opened (the output file: written).
Printout explainTaskItem(TaskItem item, const Text& name);
// The task file's tape counts, as read.
Printout explainTapeCount(int32_t inputs, int32_t work);
// Input tape `tape` is `word` (empty when the tapes file has no more words)
// and does not begin with '#'.
Printout explainTapeStart(const Text& tapesName, int32_t inputs, int32_t tape,
                          const Text& word);
// A rule of the rules file `rules` failed to parse with `message`; the
// position is the parser's at the failure.
Printout explainRule(const char* message, const Text& rulesName,
                     const Text& rules, const ParsePosition& position,
                     const StateTable& table);
// The step after run.steps failed as result says (kNoRule, kLeftEnd,
// kBadMove); the rules file is where its rule comes from.
Printout explainStep(const StepResult& result, const StateTable& table,
                     const RunState& run, const Text& rulesName,
                     const Text& rules);
// The run has taken `limit` steps and has not halted.
Printout explainStepLimit(int64_t limit, const RunState& run);

// The line of the byte at offset in text: 1 + the line feeds before it.
int32_t lineAt(const Text& text, int32_t offset);

// A count and its noun: "1 tape", "2 tapes".
std::string counted(int64_t n, const char* one, const char* many);
// Bytes from the user's files in single quotes, cut after 100 bytes ("...").
void quote(Printout& why, const char* bytes, int32_t n);
void quote(Printout& why, const Text& text);
// A rule in the listing's form ("q1 [a,^] |-> [b] RR q2"), quoted.
void quoteRule(Printout& why, const StateGroup& group, const Transition& rule);
// A file name as it is opened: up to its first NUL, quoted.
void quoteName(Printout& why, const Text& name);

// The words of the rule that begins at offset `at` of the rules text, as
// the parser takes them: up to six, separated by blanks, over as many lines
// as they need.
struct RuleWords {
  int32_t count = 0;
  int32_t start[6];
  int32_t length[6];
};
RuleWords wordsAt(const Text& rules, int32_t at);

#endif  // MULTITAPE_APP_EXPLAIN_H_
