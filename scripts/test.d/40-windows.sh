# The Windows build: cross-compiled with MinGW-w64 (warnings are errors,
# linked statically), then run under Wine by the test programs of the g++
# build (stage 10): the plain-mode end-to-end tests, every example, and the
# step-view screen tests in Wine's console on a pseudo-terminal. These are
# the CTest tests labelled wine (tests/CMakeLists.txt).
#
# Outside CI a missing MinGW or Wine skips the stage with a message; under
# CI (CI set) everything must run.
set -euo pipefail
source scripts/jobs.sh

skip() {
  if [ -n "${CI:-}" ]; then
    echo "40-windows: $1" >&2
    exit 1
  fi
  echo "skipped: $1"
  exit 0
}

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  skip "MinGW-w64 is missing (g++-mingw-w64-x86-64-posix; scripts/install-deps.sh)"
scripts/windows-build.sh

command -v wineserver >/dev/null && WINEDEBUG=-all wine --version >/dev/null 2>&1 ||
  skip "Wine is missing (wine, wine64; scripts/install-deps.sh)"

cmake --preset gcc >/dev/null
cmake --build --preset wine -j "$JOBS"
# The test fixture stops the wineserver at the end; this stops it too when
# the tests are interrupted.
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
trap wine_stop EXIT
# The preset gives a failed test one more run: now and then a Wine start
# ends at once with status 1 and no output (about once in 2,000 starts
# here). A failure that comes again still fails the stage.
ctest --preset wine -j "$JOBS"
