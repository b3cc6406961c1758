# The whole test suite built with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer (tests and the binary the end-to-end tests run). Any
# report ends the process with an error, so a finding fails its test.
#
# The terminal tests are left out here: some watch the binary under strace,
# where LeakSanitizer cannot run (it needs ptrace itself), and all of them
# wait on a pseudo-terminal with time limits that an instrumented binary
# stretches. The code they drive runs instrumented anyway: the terminal mode
# of the output buffer in the unit tests and in the whole-run fuzz target,
# the POSIX layer in the end-to-end tests.
set -euo pipefail
source scripts/jobs.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$JOBS"
# The sanitizer options are in the test preset.
ctest --preset sanitize -j "$JOBS"
