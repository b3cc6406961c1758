#!/usr/bin/env bash
# tmux_rate.sh BINARY TASK_DIR [COLUMNS ROWS [ARGUMENT...]]
# Runs the program (with the arguments given) in the task directory inside
# a detached tmux session of the given size (120x40 by default), keys from
# /dev/null (or from the file KEYS names), so that a real terminal emulator
# parses everything it writes; prints the seconds from the program's start
# to its end, as measured inside the pane. Nothing is attached to the
# session: the figure is the emulator's parsing, not the drawing on another
# terminal.
set -euo pipefail
binary=$1
dir=$2
columns=${3:-120}
rows=${4:-40}
shift $(($# < 4 ? $# : 4))
command -v tmux >/dev/null 2>&1 || { echo "tmux not found" >&2; exit 2; }

socket=multitape-bench-$$
result=$(mktemp)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -f "$result"' EXIT
# The pane's shell times the run in nanoseconds.
keys=$(realpath "${KEYS:-/dev/null}")
script='cd "$1" && s=$(date +%s%N) && "$2" "${@:5}" <"$4"; e=$(date +%s%N); echo $((e - s)) >"$3"'
tmux -L "$socket" -f /dev/null new-session -d -x "$columns" -y "$rows" \
  bash -c "$script" timed "$dir" "$binary" "$result" "$keys" "$@"
while tmux -L "$socket" has-session 2>/dev/null; do sleep 0.05; done
[ -s "$result" ] || { echo "no result from tmux" >&2; exit 1; }
awk '{ printf "%.6f\n", $1 / 1e9 }' "$result"
