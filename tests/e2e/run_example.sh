#!/usr/bin/env bash
# Runs one example task as a user would and compares the result with the
# example's expected/ directory; or runs its machine on its cases.
#
#   run_example.sh BINARY EXAMPLE_DIR
#   run_example.sh BINARY EXAMPLE_DIR --cases
#
# The example is copied to a fresh temporary directory, so that nothing is
# written into the example itself. There the delay item of its task file is
# set to 0, and `multitape < /dev/null > transcript.txt` runs. The transcript
# and the output file must equal expected/transcript.txt and
# expected/<output name> byte for byte, and the exit status must be 0.
#
# With --cases, `multitape --batch cases.txt` runs in the copy instead: every
# case must pass (exit status 0), and the batch must write no file.
#
# Environment:
#   MULTITAPE_EXE     the binary to run, instead of BINARY
#   MULTITAPE_RUNNER  a command put before the binary, e.g. "wine"
set -euo pipefail

if [ $# -lt 2 ] || { [ $# -eq 3 ] && [ "$3" != --cases ]; } || [ $# -gt 3 ]; then
  echo "usage: $0 BINARY EXAMPLE_DIR [--cases]" >&2
  exit 2
fi
exe=${MULTITAPE_EXE:-$1}
example=$2
cases=${3:-}
runner=${MULTITAPE_RUNNER:-}
case $exe in /*) ;; *) exe=$PWD/$exe ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/multitape-example.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -R "$example"/. "$work"/
cd "$work"

if [ -n "$cases" ]; then
  before=$(find . | sort)
  status=0
  # shellcheck disable=SC2086  # the runner may be several words
  $runner "$exe" --batch cases.txt </dev/null >report.txt 2>&1 || status=$?
  after=$(find . -path ./report.txt -prune -o -print | sort)
  failed=0
  if [ "$status" -ne 0 ]; then
    echo "$example: --batch cases.txt: exit status $status, expected 0" >&2
    cat report.txt >&2
    failed=1
  fi
  if [ "$before" != "$after" ]; then
    echo "$example: --batch cases.txt wrote files:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    failed=1
  fi
  exit "$failed"
fi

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
