// The program the terminal tests drive: the multitape binary of this build,
// or the one MULTITAPE_EXE names (the Windows build, say), started through
// the command in MULTITAPE_RUNNER (blank-separated words, such as "wine")
// when that is set.
#ifndef MULTITAPE_TESTS_TERMINAL_PROGRAM_H_
#define MULTITAPE_TESTS_TERMINAL_PROGRAM_H_

#include <string>

#include "pty_screen.h"

// The command that runs the program in the given working directory.
ProgramCommand multitapeIn(const std::string& directory);

// True when a runner stands before the program: tests that look at the
// program's own process (its system calls, its signals) need it direct.
bool programHasRunner();

#endif  // MULTITAPE_TESTS_TERMINAL_PROGRAM_H_
