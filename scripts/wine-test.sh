#!/usr/bin/env bash
# The emulator of the CTest tests labelled wine (tests/CMakeLists.txt): runs
# a test program of the host build against the Windows build EXE under
# Wine, in the environment of scripts/wine-env.sh.
#
#   scripts/wine-test.sh EXE start        makes the Wine prefix on first use
#                                         and starts one wineserver
#   scripts/wine-test.sh EXE stop         ends that wineserver
#   scripts/wine-test.sh EXE PROGRAM...   runs PROGRAM with MULTITAPE_EXE=EXE
#                                         and MULTITAPE_RUNNER=wine
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
exe=$1
shift
case $1 in
  start)
    if [ ! -f "$exe" ]; then
      echo "$exe is missing: cmake --preset mingw && cmake --build --preset mingw" >&2
      exit 1
    fi
    wine_start
    ;;
  stop) wine_stop ;;
  *) MULTITAPE_EXE=$exe MULTITAPE_RUNNER=wine exec "$@" ;;
esac
