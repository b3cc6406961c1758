// The pictures mode. --dot loads the task's rules and prints the state
// diagram as DOT (app/pictures/state_diagram.h); nothing runs. --trace
// FILE.svg loads the task as a run does and runs it without a step view,
// key or pause, up to the step limit (app/pictures/trace.h); writes the
// output file after a halt, as a run does; and writes the picture of the
// run (app/pictures/trace_picture.h) to FILE.svg, also when the run
// failed, so the picture shows where. A failure is printed as a run
// prints it (with --explain, where it comes from), without the prompt.
#ifndef MULTITAPE_APP_PICTURES_PICTURES_H_
#define MULTITAPE_APP_PICTURES_PICTURES_H_

#include "app/pictures/pictures_settings.h"

// The whole pictures mode for the task of the current directory: starts
// the platform, makes the picture the settings ask for, and returns the
// exit status: 0 when it was made (and a trace's run halted and its output
// file was written), 1 otherwise (also when output was lost).
int picturesMode(const PicturesSettings& settings);

#endif  // MULTITAPE_APP_PICTURES_PICTURES_H_
