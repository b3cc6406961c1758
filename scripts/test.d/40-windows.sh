# The Windows build: cross-compiled with MinGW-w64 (warnings are errors,
# linked statically), then run under Wine: the plain-mode end-to-end tests,
# every example, and the step-view screen tests in Wine's console on a
# pseudo-terminal. Tests named *Posix* are for the POSIX build only.
#
# Outside CI a missing MinGW or Wine skips the stage with a message; under
# CI (CI set) everything must run.
set -euo pipefail
JOBS=${JOBS:-2}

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

# The host-side test programs come from the g++ build (stage 10), or from
# the build directory HOST_BUILD names.
host=${HOST_BUILD:-build/gcc}
host_tests=(e2e_tests)
[ -f tests/terminal/CMakeLists.txt ] && host_tests+=(terminal_tests)
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=g++ >/dev/null
fi
cmake --build "$host" -j "$JOBS" --target "${host_tests[@]}"

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
trap wine_stop EXIT
wine_start

export MULTITAPE_EXE=$PWD/build/mingw/multitape.exe
export MULTITAPE_RUNNER=wine

echo "--- end-to-end tests (plain mode) under Wine"
"$host/tests/e2e_tests" --gtest_filter='-*Posix*' --gtest_brief=1

echo "--- examples under Wine"
failed=0
for example in examples/*/; do
  if tests/e2e/run_example.sh "$MULTITAPE_EXE" "$example"; then
    echo "ok ${example%/}"
  else
    echo "FAILED ${example%/}"
    failed=1
  fi
done
[ "$failed" -eq 0 ]

# Screen checks that Wine's console cannot pass, and why:
# - the failure line's bell: Wine's console takes BEL as a beep of its own
#   and never passes it on to the terminal;
# - the black background after a row's end: Wine draws console attribute 7
#   (grey on black) with ESC [ m, and from then on takes the terminal's
#   default background for black, so black cells show as default ones.
wine_screen_exclusions='*FailureLineRingsOnce*'
wine_screen_exclusions+=':*TapeLongerThanTheWidthContinuesOnTheNextRow*'

if [[ " ${host_tests[*]} " == *" terminal_tests "* ]]; then
  echo "--- screen tests in Wine's console"
  "$host/tests/terminal/terminal_tests" --gtest_brief=1 \
    --gtest_filter="-*Posix*:$wine_screen_exclusions"
fi
