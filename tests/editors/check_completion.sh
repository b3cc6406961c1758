#!/usr/bin/env bash
# Checks the bash completion script: bash -n reads it, sourcing it registers
# _multitape for multitape, and completions run as bash runs them (the
# words in COMP_WORDS, the word under the cursor COMP_CWORD) give what the
# table below says, in a directory with files and task directories.
#
#   check_completion.sh SCRIPT BINARY
#
# Option names come from BINARY --help, or from the script's own list for a
# program that cannot be run.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SCRIPT BINARY" >&2
  exit 2
fi
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
binary=$2
case $binary in /*) ;; *) binary=$PWD/$binary ;; esac

if ! command -v bash >/dev/null; then
  echo "skipped: bash is missing"
  exit 77
fi
failed=0
fail() {
  echo "$*" >&2
  failed=1
}

bash -n "$script" || fail "bash -n $script fails"

work=$(mktemp -d "${TMPDIR:-/tmp}/multitape-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir task1 "my dir" -- -draft
touch cases.txt pic.svg notes.md

registered=$(bash --norc --noprofile -c 'source "$1"; complete -p multitape' \
  _ "$script" 2>&1) || true
[ "$registered" = "complete -F _multitape multitape" ] ||
  fail "sourcing the script registers: $registered"

# complete WORD...: the replies for the last word, sorted, joined by '|'.
complete_words() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _multitape
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd "|" -' \
    _ "$script" "$@"
}

# The words typed, as shell words (the last one is completed; '' is an
# empty word), and the replies expected.
binary=$(printf '%q' "$binary")
missing=$(printf '%q' "$work/none/multitape")
cases=(
  "$binary --ba" "--batch"
  "$binary --ex" "--explain"
  "$binary --js" "--json"
  "$missing --ba" "--batch"
  "$missing --re" "--reference"
  "$missing --ma" "--max-memory|--max-steps"
  "multitape --batch ''" "-draft|cases.txt|my dir|notes.md|pic.svg|task1"
  "multitape --batch c" "cases.txt"
  "multitape --batch = c" "cases.txt"
  "multitape --batch =" "-draft|cases.txt|my dir|notes.md|pic.svg|task1"
  "multitape --batch=c" "--batch=cases.txt"
  "multitape --trace ''" "-draft|my dir|pic.svg|task1"
  "multitape --reference ''" "-draft|my dir|task1"
  "multitape --max-steps ''" ""
  "multitape -j ''" ""
  "multitape ''" "-draft|my dir|task1"
  "multitape --json t" "task1"
  "multitape -- -" "-draft"
  "multitape --check m" "my dir"
)
words=()
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  eval "words=(${cases[i]})"
  got=$(complete_words "${words[@]}")
  [ "$got" = "${cases[i + 1]}" ] ||
    fail "${cases[i]}<TAB>: got '$got', expected '${cases[i + 1]}'"
done
exit "$failed"
