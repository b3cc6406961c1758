# Memory stays bounded on long runs (peak resident set sizes only; no
# timing). Two machines, run by the release binary in plain mode:
#  - a countdown on a work tape of fixed size: a run ten times longer must
#    not take more memory beyond a small margin;
#  - a head that moves right forever, stopped by closing its output pipe
#    after a fixed number of bytes (so after a fixed number of steps): the
#    memory may grow by its tape, a few bytes per cell, and by nothing else.
set -euo pipefail
cmake --preset mem >/dev/null
cmake --build --preset mem -j "${JOBS:-2}"
binary=$PWD/build/mem/multitape
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
margin_kb=512

# Copies the decimal counter from the input tape onto the work tape, then
# counts it down to zero: the tapes never grow beyond their first cells.
countdown_rules='\ copy the counter, then count it down on the work tape
q0 #,# -> # RR cp
cp {0123456789},^ -> \0 RR cp
cp ^,^ -> ^ CL dec
dec ,0 -> 9 CL dec
dec ,1 -> 0 CR ret
dec ,2 -> 1 CR ret
dec ,3 -> 2 CR ret
dec ,4 -> 3 CR ret
dec ,5 -> 4 CR ret
dec ,6 -> 5 CR ret
dec ,7 -> 6 CR ret
dec ,8 -> 7 CR ret
dec ,9 -> 8 CR ret
dec ,# -> # CC end
ret ,{0123456789} -> , CR ret
ret ,^ -> , CL dec'

# task DIR RULES TAPES INPUTS WORK: a task directory for the binary.
task() {
  mkdir -p "$1/work"
  printf '%s\n' "$2" >"$1/rules.txt"
  printf '%s\n' "$3" >"$1/tapes.txt"
  printf 'task.txt\n' >"$1/work/option.txt"
  printf 'rules.txt %s tapes.txt %s out.txt 0\n' "$4" "$5" >"$1/task.txt"
}

# peak_kb DIR: the peak resident set of a run in DIR; its output goes to
# the command in the remaining arguments.
peak_kb() {
  local dir=$1
  shift
  (cd "$dir" && { /usr/bin/time -o "$dir/time.txt" -v "$binary" </dev/null ||
    true; } | "$@")
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$dir/time.txt"
}

count_steps() { grep -c -E '^(q0|cp|dec|ret)\[' >"$1"; }

task "$work/short" "$countdown_rules" '#04600' 1 1
task "$work/long" "$countdown_rules" '#46000' 1 1
short_kb=$(peak_kb "$work/short" count_steps "$work/short/steps")
long_kb=$(peak_kb "$work/long" count_steps "$work/long/steps")
short_steps=$(cat "$work/short/steps")
long_steps=$(cat "$work/long/steps")
echo "countdown: $short_steps steps: ${short_kb} KB; $long_steps steps: ${long_kb} KB"
if [ "$long_steps" -lt 100000 ] || [ "$short_steps" -lt 10000 ]; then
  echo "the countdown machine ran fewer steps than measured here"
  exit 1
fi
if [ "$long_kb" -gt $((short_kb + margin_kb)) ]; then
  echo "the longer run took more memory than its tapes need"
  exit 1
fi

# One work tape and no input tape: the head moves right for ever. The step
# view prints the whole tape at every step, so s steps write about s*s/2
# bytes; the pipe closes after that many.
right_rules='q0 , -> , R q0'
task "$work/right10" "$right_rules" '' 0 1
task "$work/right100" "$right_rules" '' 0 1
stop_after() { head -c "$1" >/dev/null; }
cells10=10000
cells100=100000
r10_kb=$(peak_kb "$work/right10" stop_after $((cells10 * cells10 / 2)))
r100_kb=$(peak_kb "$work/right100" stop_after $((cells100 * cells100 / 2)))
echo "moving right: ~$cells10 cells: ${r10_kb} KB; ~$cells100 cells: ${r100_kb} KB"
# A few bytes per cell at most (the cells and the room a reallocation
# leaves), plus the margin.
allowed_kb=$(( (cells100 - cells10) * 4 / 1024 + margin_kb ))
if [ $((r100_kb - r10_kb)) -gt "$allowed_kb" ]; then
  echo "memory grew by more than the tape"
  exit 1
fi
