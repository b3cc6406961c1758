// Quoting: how the program's English text names what comes from the user's
// files, for the explanations of --explain, the warnings of --check and the
// reports. Bytes from the user's files go into a Printout as the user's
// bytes, in single quotes; one longer than kQuoteLimit bytes is cut there,
// "...".
#ifndef MULTITAPE_APP_PRINT_QUOTING_H_
#define MULTITAPE_APP_PRINT_QUOTING_H_

#include <cstdint>
#include <string>

#include "app/print/printout.h"
#include "foundation/text.h"
#include "machine/state_table.h"

// The most bytes of the user's files that one quote shows.
constexpr int32_t kQuoteLimit = 100;

// A count and its noun: "1 tape", "2 tapes".
std::string counted(int64_t n, const char* one, const char* many);
// A number with its thousands marked: 1,234,567.
std::string withThousands(int64_t n);
// A count with its thousands marked, and its noun: "1 step", "1,234 steps".
std::string countedWithThousands(int64_t n, const char* one, const char* many);

// Bytes from the user's files in single quotes, cut after kQuoteLimit
// bytes ("...").
void quote(Printout& out, const char* bytes, int32_t n);
void quote(Printout& out, const Text& text);
void quote(Printout& out, const std::string& bytes);
// A rule in the listing's form ("q1 [a,^] |-> [b] RR q2"), quoted.
void quoteRule(Printout& out, const StateGroup& group, const Transition& rule);
// A file name as it is opened: up to its first NUL, quoted.
void quoteName(Printout& out, const Text& name);
// Bytes from the user's files, unquoted, cut after kQuoteLimit bytes.
void cutToQuoteLimit(Printout& out, const char* bytes, int32_t n);

#endif  // MULTITAPE_APP_PRINT_QUOTING_H_
