// What the program says on standard error about its command line: the
// exit status of a usage mistake, the texts of the mistakes that main and
// the modes find (a mode that looks at what its options name before it
// starts, as --batch and --debug do, returns kUsageMistake and the
// mistake's text, which main prints with where help is), and the line of a
// write error. Such text is written with stdio, before the platform starts
// or after it finished.
#ifndef MULTITAPE_APP_PRINT_ERROR_LINES_H_
#define MULTITAPE_APP_PRINT_ERROR_LINES_H_

#include <cstddef>
#include <string>

// The exit status after a mistake on the command line.
constexpr int kUsageMistake = 2;

// Bytes from the command line or the user's files for a message on
// standard error: a byte that could act as a control code (below 0x20,
// 0x7F) is masked as '?', so the message stays one line and cannot move the
// cursor; other bytes, UTF-8 included, are kept.
std::string maskedForMessage(const char* bytes, size_t n);
std::string maskedForMessage(const std::string& bytes);
// The same in single quotes.
std::string quotedForMessage(const char* bytes, size_t n);
std::string quotedForMessage(const std::string& bytes);

// The mistake of a task directory that cannot be entered.
std::string cannotEnterMistake(const char* taskDir);

// The line when standard output cannot be written (help, version, a
// batch's report): "multitape: write error: " and the system's reason.
std::string writeErrorText(const char* reason);

#endif  // MULTITAPE_APP_PRINT_ERROR_LINES_H_
