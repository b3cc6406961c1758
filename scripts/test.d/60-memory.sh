# Memory stays bounded on long runs (peak resident set sizes only; no
# timing). Two machines, run by the release binary in plain mode:
#  - a countdown on a work tape of fixed size: a run ten times longer must
#    not take more memory beyond a small margin;
#  - a head that moves right forever, stopped by closing its output pipe
#    after a fixed number of bytes (so after a fixed number of steps): the
#    memory may grow by its tape, a few bytes per cell, and by nothing else.
set -euo pipefail
source scripts/jobs.sh
cmake --preset mem >/dev/null
cmake --build --preset mem -j "$JOBS"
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

# 16,383 tapes (one input tape, 16,382 work tapes): every rule's words take
# about three bytes per tape, and the state table must stay in proportion to
# them. A run with 200 rules may take at most ten times the extra bytes of
# its rules file more than a run with one rule (the same tapes, listing and
# step); each rule but the first belongs to a state that never runs.
wide_rules() {
  awk -v n="$1" 'function rep(s, k,   r) {
      r = ""
      for (; k > 0; k = int(k / 2)) { if (k % 2) r = r s; s = s s }
      return r
    }
    BEGIN {
      tapes = 16383
      sets = rep(",", tapes - 1); writes = rep(",", tapes - 2)
      moves = rep("C", tapes)
      for (i = 0; i < n; i++)
        printf "s%d %s%s -> x%s %s %s\n", i, (i == 0 ? "#" : "a"), sets,
          writes, moves, (i == 0 ? "end" : "s" (i + 1))
    }'
}
task "$work/wide1" "$(wide_rules 1)" '#' 1 16382
task "$work/wide200" "$(wide_rules 200)" '#' 1 16382
drain() { cat >/dev/null; }
wide1_kb=$(peak_kb "$work/wide1" drain)
wide200_kb=$(peak_kb "$work/wide200" drain)
wide1_bytes=$(stat -c %s "$work/wide1/rules.txt")
wide200_bytes=$(stat -c %s "$work/wide200/rules.txt")
extra_kb=$(( (wide200_bytes - wide1_bytes) / 1024 ))
echo "16383 tapes: 1 rule: ${wide1_kb} KB; 200 rules (+${extra_kb} KB of rules): ${wide200_kb} KB"
if [ ! -s "$work/wide200/out.txt" ]; then
  echo "the 16383-tape run did not end normally"
  exit 1
fi
if [ $((wide200_kb - wide1_kb)) -gt $((extra_kb * 10 + margin_kb)) ]; then
  echo "the state table took more than ten times its rules file"
  exit 1
fi

# A cases file of one line of many short words (the cases file's mistake:
# more input words than a task can have tapes): a batch may take at most
# three times the line more than a batch of one short case.
batch_kb() {
  (cd "$1" && { /usr/bin/time -o "$1/time.txt" -v "$binary" --batch "$2" \
    >/dev/null || true; })
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$1/time.txt"
}
task "$work/cases" "$countdown_rules" '#0' 1 1
printf '#0 => halt\n' >"$work/cases/short.txt"
awk 'BEGIN { for (i = 0; i < 10000000; i++) printf "#0 "; print "=> halt" }' \
  >"$work/cases/long.txt"
short_cases_kb=$(batch_kb "$work/cases" short.txt)
long_cases_kb=$(batch_kb "$work/cases" long.txt)
line_kb=$(( $(stat -c %s "$work/cases/long.txt") / 1024 ))
echo "cases: one short case: ${short_cases_kb} KB; a line of ${line_kb} KB: ${long_cases_kb} KB"
if [ $((long_cases_kb - short_cases_kb)) -gt $((line_kb * 3 + margin_kb)) ]; then
  echo "the cases file took more than three times its line"
  exit 1
fi
