#!/usr/bin/env bash
# Cross-compiles the Windows console build into build/mingw with MinGW-w64
# (the preset mingw). Warnings are errors; the executable must be linked
# statically, needing no DLL beyond the ones every Windows has.
#
#   scripts/windows-build.sh        builds build/mingw/multitape.exe
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/mingw
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "${JOBS:-2}"

# A build that lost the warning flags would pass warnings silently.
for source in src/platform/windows.cc src/platform/windows_files.cc \
  src/app/cli/main.cc; do
  if ! grep -B1 "\"file\": \".*/$source\"" "$build/compile_commands.json" |
    grep -q -- '-Wall -Wextra -Werror'; then
    echo "$source is not compiled with -Wall -Wextra -Werror" >&2
    exit 1
  fi
done

# Only system DLLs: no libstdc++, libgcc or winpthread DLL.
imports=$(x86_64-w64-mingw32-objdump -p "$build/multitape.exe" |
  awk '/DLL Name:/ { print tolower($3) }')
for dll in $imports; do
  case $dll in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll) ;;
    *)
      echo "multitape.exe needs $dll: it is not linked statically" >&2
      exit 1
      ;;
  esac
done
echo "build/mingw/multitape.exe: warning-free, imports $(echo $imports)"
