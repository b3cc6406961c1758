// The debug mode (--debug): the task's machine in a step debugger on the
// terminal (app/debug/debugger.h). It loads the task as a run does, prints
// the listing and waits for a key (q quits there), then shows the step
// view with a status line and takes the debugger's keys. Leaving with x
// after the halt writes the output file as a run does and exits with 0;
// q quits without it: exit status 1 and "stopped at step N in state S" on
// standard error. Leaving after a failure exits with 1, without an output
// file. A failure while loading is printed as a run prints it, with what
// --explain says, and ends the mode (exit status 1).
#ifndef MULTITAPE_APP_DEBUG_DEBUG_H_
#define MULTITAPE_APP_DEBUG_DEBUG_H_

#include <string>

#include "app/debug/debug_settings.h"

// The whole debug mode for the task of the current directory. A --break
// that names no state and no line where a rule starts is a usage mistake:
// then nothing is shown, the platform is not started, mistake says what
// it is (one line, without the program's name) and the result is
// kUsageMistake (app/print/error_lines.h). Otherwise returns the exit status.
int debugMode(const DebugSettings& settings, std::string* mistake);

#endif  // MULTITAPE_APP_DEBUG_DEBUG_H_
