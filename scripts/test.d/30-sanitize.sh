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
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DMULTITAPE_SANITIZE=ON >/dev/null
cmake --build build/asan -j "${JOBS:-2}"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=report_objects=1
(cd build/asan && ctest --output-on-failure -j "${JOBS:-2}" -LE 'slow|terminal')
