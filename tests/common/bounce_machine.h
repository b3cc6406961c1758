// The bounce machine, for the tests of the trace and its picture, in the
// process and through the program: with no input tape and one work tape it
// walks right over a growing row of x and y (each pass turns them over)
// and back. It never halts, and its steps grow with the square of the row,
// so a run of any length can be asked for.
#ifndef MULTITAPE_TESTS_COMMON_BOUNCE_MACHINE_H_
#define MULTITAPE_TESTS_COMMON_BOUNCE_MACHINE_H_

inline constexpr char kBounceRules[] =
    "s # -> # R r\n"
    "r ^ -> x L l\n"
    "r x -> y R r\n"
    "r y -> x R r\n"
    "l x -> x L l\n"
    "l y -> y L l\n"
    "l # -> # R r\n";

#endif  // MULTITAPE_TESTS_COMMON_BOUNCE_MACHINE_H_
