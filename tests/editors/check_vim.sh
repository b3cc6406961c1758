#!/usr/bin/env bash
# Checks the Vim files in a real Vim (vim -es, no vimrc): vim_test.vim
# detects the filetype of files in and out of task directories, reads the
# syntax groups of highlight.mtr, and runs :make with the compiler plugin on
# tasks made here, one with a warning of --check and two that do not load.
#
#   check_vim.sh VIMFILES BINARY
#
# Without a Vim that has syntax, quickfix and Vim script the test is skipped
# (exit 77), unless CI is set.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 VIMFILES BINARY" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
vimfiles=$(cd "$1" && pwd)
binary=$2
case $binary in /*) ;; *) binary=$PWD/$binary ;; esac

skip() {
  if [ -n "${CI:-}" ]; then
    echo "$1 (vim; scripts/install-deps.sh)" >&2
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}
command -v vim >/dev/null || skip "vim is missing"
vim -es -u NONE -i NONE -N \
  -c 'if !has("syntax") || !has("quickfix") || !has("eval") | cq | endif' \
  -c 'qa!' </dev/null || skip "this vim lacks syntax, quickfix or eval"

work=$(mktemp -d "${TMPDIR:-/tmp}/multitape-vim.XXXXXX")
trap 'rm -rf "$work"' EXIT

# task DIR TASK_FILE_LINE TAPES RULES: a task directory under $work.
task() {
  mkdir -p "$work/$1/work"
  echo task.txt >"$work/$1/work/option.txt"
  echo "$2" >"$work/$1/task.txt"
  echo "$3" >"$work/$1/tapes.txt"
  printf '%s\n' "$4" >"$work/$1/rules.txt"
}
copy_rules='\ copy the input tape
q0 #,# -> # RR copy
copy a,^ -> \0 RR copy
copy b,^ -> \0 RR cpy
copy ^,^ -> # CC end'
# Line 4 leads to 'cpy', nearly 'copy': a warning at rules.txt:4; line 5
# is the first to lead to 'end': a note there.
task typo "rules.txt 1 tapes.txt 1 out.txt 0" "#ab" "$copy_rules"
touch "$work/typo/rules-draft.txt"
# A rule over lines 1 and 2 with three moves for two tapes.
task split "rules.txt 1 tapes.txt 1 out.txt 0" "#ab" "q0 #,#
-> # RRR q1"
# A tape that does not begin with '#'.
task tapes "rules.txt 1 tapes.txt 1 out.txt 0" "ab" "$copy_rules"
# The rules file of this task is machine.txt.
task named "machine.txt 1 tapes.txt 1 out.txt 0" "#ab" ""
printf '%s\n' "$copy_rules" >"$work/named/machine.txt"
# No task here: rules.txt is text; *.mtr is a rules file anywhere.
mkdir -p "$work/plain"
printf '%s\n' "$copy_rules" >"$work/plain/rules.txt"
printf '%s\n' "$copy_rules" >"$work/plain/sum.mtr"

status=0
MT_VIMFILES=$vimfiles MT_FIXTURE=$here/highlight.mtr MT_WORK=$work \
  MT_BINARY=$(printf '%q' "$binary") \
  timeout 60 vim -es -u NONE -i NONE -N -S "$here/vim_test.vim" \
  </dev/null >"$work/vim.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -f "$work/errors.txt" ]; then
  echo "vim exits with $status:" >&2
  head -c 4000 "$work/vim.log" >&2
  exit 1
fi
if [ -s "$work/errors.txt" ]; then
  cat "$work/errors.txt" >&2
  exit 1
fi
