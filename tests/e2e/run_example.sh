#!/usr/bin/env bash
# Runs one example task as a user would and compares the result with the
# example's expected/ directory.
#
#   run_example.sh BINARY EXAMPLE_DIR
#
# The example is copied to a fresh temporary directory, the delay item of its
# task file is set to 0, and `multitape < /dev/null > transcript.txt` runs
# there. The transcript and the output file must equal expected/transcript.txt
# and expected/<output name> byte for byte, and the exit status must be 0.
#
# Environment:
#   MULTITAPE_EXE     the binary to run, instead of BINARY
#   MULTITAPE_RUNNER  a command put before the binary, e.g. "wine"
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BINARY EXAMPLE_DIR" >&2
  exit 2
fi
exe=${MULTITAPE_EXE:-$1}
example=$2
runner=${MULTITAPE_RUNNER:-}
case $exe in /*) ;; *) exe=$PWD/$exe ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/multitape-example.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -R "$example"/. "$work"/
cd "$work"

# Names in the task files use \ as the directory separator.
# shellcheck disable=SC1003  # '\\' is tr's backslash
words() { tr '\\' '/' <"$1" | tr -s ' \t\r\n' ' '; }
read -r task _ <<<"$(words work/option.txt)"
# The six items of the task file: rules, inputs, tapes, work, output, delay.
read -r -a items <<<"$(words "$task")"
if [ ${#items[@]} -lt 6 ]; then
  echo "$task: expected six items, found ${#items[@]}" >&2
  exit 1
fi
output=${items[4]}
awk -v ORS=' ' '{ for (i = 1; i <= NF; i++) print $i }' "$task" |
  awk '{ $6 = 0; print }' >task.tmp
mv task.tmp "$task"
rm -f "$output"

status=0
# shellcheck disable=SC2086  # the runner may be several words
$runner "$exe" </dev/null >transcript.txt 2>stderr.txt || status=$?

failed=0
compare() {
  if ! cmp -s "$1" "$2"; then
    echo "$example: $2 differs from $1:" >&2
    diff -u "$1" "$2" >&2 || true
    failed=1
  fi
}
compare expected/transcript.txt transcript.txt
if [ -f "$output" ]; then
  compare "expected/$(basename "$output")" "$output"
else
  echo "$example: no output file $output" >&2
  failed=1
fi
if [ "$status" -ne 0 ]; then
  echo "$example: exit status $status, expected 0" >&2
  cat stderr.txt >&2
  failed=1
fi
exit "$failed"
