// The guarded part of the program's entry: one Machine, loaded and run.
#ifndef MULTITAPE_APP_ENTRY_H_
#define MULTITAPE_APP_ENTRY_H_

#include <cstdint>

// Loads and runs the task named in .\work\option.txt. The Machine is torn
// down before this returns, also when a failure message leaves the run; the
// message is returned then, null after a normal end. A stepLimit above 0
// stops the run after that many steps as if it had halted.
const char* runWholeTask(int64_t stepLimit = 0);

#endif  // MULTITAPE_APP_ENTRY_H_
