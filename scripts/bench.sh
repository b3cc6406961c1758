#!/usr/bin/env bash
# Benchmarks of the release binary on generated counter tasks, in plain mode
# (standard output to /dev/null) and in terminal mode (a 120x40
# pseudo-terminal whose output is drained), keys from /dev/null, delay 0.
# Prints one table, then the micro benchmarks of the step and the parser;
# then costs that must follow the size of the input (loading large rules
# files, a tape that keeps growing, --check on names that look alike), the
# program through a terminal emulator, batch runs, and the language server
# (a keystroke to its diagnostics, memory over many keystrokes).
#
#   scripts/bench.sh            everything
#   QUICK=1 scripts/bench.sh    one timing run per figure, no micro benchmarks
#   MULTITAPE_BIN=path scripts/bench.sh    the table for another binary
#   MICRO=0 scripts/bench.sh    no micro benchmarks
#
# Wall-clock figures are the best of REPEAT runs; compare changes by the
# callgrind instruction counts, which do not depend on the machine's load.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=build/bench  # the preset bench
REPEAT=${REPEAT:-3}
[ -n "${QUICK:-}" ] && REPEAT=1
source scripts/jobs.sh

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$JOBS" >/dev/null

# MULTITAPE_BIN measures another build of the program (say, of an older
# commit) with the same workloads and tools.
BIN=${MULTITAPE_BIN:-$ROOT/$BUILD/multitape}
PTY=$ROOT/$BUILD/bench/pty_run
WORK=$ROOT/$BUILD/workloads
mkdir -p "$WORK"

# name: generator options of the measured run, and of a shorter twin with
# the same rules; the difference of the two runs gives the stepping rate
# without start-up, parsing and listing.
workloads=(
  "counter:-m 12:-m 8"
  "counter+1k:-m 12 -x 1000:-m 8 -x 1000"
  "counter+10k:-m 12 -x 10000:-m 8 -x 10000"
  "counter+100k:-m 12 -x 100000:-m 8 -x 100000"
  "3tapes:-m 10 -b 96 -t 3:-m 6 -b 96 -t 3"
)
for w in "${workloads[@]}"; do
  IFS=: read -r name long short <<<"$w"
  # shellcheck disable=SC2086
  "$BUILD/bench/make_counter_task" "$WORK/$name" $long
  # shellcheck disable=SC2086
  "$BUILD/bench/make_counter_task" "$WORK/$name.short" $short
done
"$BUILD/bench/make_counter_task" "$WORK/small" -m 4
"$BUILD/bench/make_counter_task" "$WORK/small6" -m 6
"$BUILD/bench/make_counter_task" "$WORK/small10k" -m 4 -x 10000

# Steps of a run: the step headers of its plain transcript ("name[").
count_steps() { grep -c '^[a-z][a-z0-9]*\[' "$1"; }

# Prints "bytes wall cpu" of the best of REPEAT runs in a task directory:
# mode plain (standard output to /dev/null) or terminal (pseudo-terminal).
# cpu is the program's own user + system time, which the load of other
# processes on the machine affects far less than the wall clock.
timed_run() {
  local plain=0 best_wall="" best_cpu="" bytes=0 line
  [ "$2" = plain ] && plain=1
  for _ in $(seq "$REPEAT"); do
    line=$(cd "$1" && "$PTY" -p "$plain" -- "$BIN" 2>&1 >/dev/null | tail -1)
    read -r b w c <<<"$line"
    bytes=$b
    if [ -z "$best_wall" ] || awk -v a="$w" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then best_wall=$w; fi
    if [ -z "$best_cpu" ] || awk -v a="$c" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then best_cpu=$c; fi
  done
  echo "$bytes $best_wall $best_cpu"
}

peak_kib() {
  (cd "$1" && /usr/bin/time -f '%M' -o "$WORK/time.txt" "$BIN" </dev/null >/dev/null)
  tail -1 "$WORK/time.txt"
}

# write(2) calls of one run, plain (argument "plain") or on the terminal.
write_calls() {
  if ! command -v strace >/dev/null 2>&1; then echo "n/a"; return; fi
  local out="$WORK/strace.txt"
  rm -f "$out"
  if [ "$2" = plain ]; then
    (cd "$1" && strace -f -c -e trace=write -o "$out" "$BIN" </dev/null >/dev/null) || true
  else
    (cd "$1" && "$PTY" -- strace -f -c -e trace=write -o "$out" "$BIN" >/dev/null 2>&1) || true
  fi
  awk '$NF == "write" { print $4 }' "$out" 2>/dev/null | head -1 | grep . || echo "n/a"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "n/a" || b == 0) print "n/a"; else printf "%.3f", a / b }'; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s }'; }
# Steps per second between a short and a long run.
delta_rate() { awk -v n="$1" -v m="$2" -v s="$3" -v t="$4" 'BEGIN { if (t > s) printf "%.0f", (m - n) / (t - s); else print "n/a" }'; }

echo "steps/s: whole run, by the wall clock and by the program's own CPU time"
echo "stepping: per CPU second, without start-up, parse and listing (long run - short run)"
echo "writes/step: plain on the long run, terminal on the short run"
printf '%-13s %-7s %-8s %9s %9s %9s %10s %11s %9s\n' workload steps mode \
  "wall" "CPU" stepping bytes/step writes/step "peak KiB"
for w in "${workloads[@]}"; do
  IFS=: read -r name _ _ <<<"$w"
  dir=$WORK/$name
  (cd "$dir" && "$BIN" </dev/null >"$WORK/$name.plain")
  (cd "$dir.short" && "$BIN" </dev/null >"$WORK/$name.short.plain")
  steps=$(count_steps "$WORK/$name.plain")
  short=$(count_steps "$WORK/$name.short.plain")
  plain_bytes=$(stat -c %s "$WORK/$name.plain")
  peak=$(peak_kib "$dir")
  for mode in plain terminal; do
    read -r bytes wall cpu < <(timed_run "$dir" "$mode")
    read -r _ _ cpu_short < <(timed_run "$dir.short" "$mode")
    if [ "$mode" = plain ]; then
      bytes=$plain_bytes
      writes=$(ratio "$(write_calls "$dir" plain)" "$steps")
      label=$name
    else
      writes=$(ratio "$(write_calls "$dir.short" terminal)" "$short")
      label=""
      steps_shown=""
      peak=""
    fi
    printf '%-13s %-7s %-8s %9s %9s %9s %10s %11s %9s\n' "$label" \
      "${steps_shown-$steps}" "$mode" "$(rate "$steps" "$wall")" \
      "$(rate "$steps" "$cpu")" \
      "$(delta_rate "$short" "$steps" "$cpu_short" "$cpu")" \
      "$(ratio "$bytes" "$steps")" "$writes" "$peak"
  done
  unset steps_shown
done

# Instructions per step: the engine's run (inclusive) over the steps of a
# short run; allocations per step: the difference of two run lengths.
callgrind_per_step() {
  local dir=$1 mode=$2 out="$WORK/callgrind.out"
  rm -f "$out"
  if [ "$mode" = plain ]; then
    (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file="$out" \
      "$BIN" </dev/null >/dev/null 2>&1)
  else
    (cd "$dir" && "$PTY" -- valgrind --tool=callgrind \
      --callgrind-out-file="$out" "$BIN" >/dev/null 2>&1)
  fi
  callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
    awk '/:runStepLoop\(Machine&\)/ { gsub(",", "", $1); print $1; exit }'
}

allocs_of() {
  (cd "$1" && valgrind --tool=memcheck "$BIN" </dev/null 2>&1 >/dev/null) |
    awk '/total heap usage/ { gsub(",", "", $5); print $5 }'
}

if command -v valgrind >/dev/null 2>&1; then
  (cd "$WORK/small" && "$BIN" </dev/null >"$WORK/small.plain")
  (cd "$WORK/small6" && "$BIN" </dev/null >"$WORK/small6.plain")
  small=$(count_steps "$WORK/small.plain")
  small6=$(count_steps "$WORK/small6.plain")
  echo
  echo "callgrind, counter M=4 ($small steps), the engine's run inclusive:"
  for mode in plain terminal; do
    ir=$(callgrind_per_step "$WORK/small" "$mode")
    printf '  %-9s %s instructions/step\n' "$mode" "$(ratio "$ir" "$small")"
  done
  ir=$(callgrind_per_step "$WORK/small10k" plain)
  printf '  %-9s %s instructions/step (10,000 extra states)\n' plain \
    "$(ratio "$ir" "$small")"
  a4=$(allocs_of "$WORK/small")
  a6=$(allocs_of "$WORK/small6")
  printf '  allocations: %s (M=4), %s (M=6): %s per step\n' "$a4" "$a6" \
    "$(awk -v a="$a4" -v b="$a6" -v s="$small" -v t="$small6" \
      'BEGIN { printf "%.4f", (b - a) / (t - s) }')"
fi

# Parse time of the big rules files: parsing alone, and with the table
# prepared for the run (each rule's next group, decoded writes, shown text).
echo
echo "parse time (ms) of the counter rules with extra states:"
"$BUILD/bench/step_benchmark" --benchmark_filter='BM_ParseRules' \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_ParseRules/ {
    split($1, a, "/"); gsub("\"", "", a[3])
    printf "  %7d states, %-17s %9.1f ms\n", a[2],
      (a[3] == "1" ? "parsed, prepared" : "parsed only"), $3 }'

echo "whole program, plain, a counter of one increment (load, parse, listing,"
echo "about 140 steps, teardown), best of $REPEAT:"
for x in 1000 10000 100000; do
  "$BUILD/bench/make_counter_task" "$WORK/parse$x" -m 0 -x "$x"
  read -r _ wall cpu < <(timed_run "$WORK/parse$x" plain)
  printf '  %7d states: %7.1f ms wall, %7.1f ms CPU\n' "$x" \
    "$(awk -v s="$wall" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="$cpu" 'BEGIN { print s * 1000 }')"
done

if [ -z "${QUICK:-}" ] && [ "${MICRO:-1}" = 1 ]; then
  echo
  echo "micro benchmarks:"
  "$BUILD/bench/step_benchmark" --benchmark_counters_tabular=true
fi

# --- Through a terminal emulator ------------------------------------------
# The counter workload (M = 8) at 120x40: bytes per step (drained
# pseudo-terminal), steps/s on the drained pseudo-terminal, and steps/s in
# a detached tmux session (bench/tmux_rate.sh), whose parsing is the cost a
# terminal adds. BASE_BIN=path measures another build (say, of the previous
# commit) in the same run, interleaved, with the ratio of the tmux rates.
if command -v tmux >/dev/null 2>&1; then
  emulated=$WORK/counter.short
  (cd "$emulated" && "$BIN" </dev/null >"$WORK/emulated.plain")
  emulated_steps=$(count_steps "$WORK/emulated.plain")
  binaries=("$BIN")
  [ -n "${BASE_BIN:-}" ] && binaries+=("$BASE_BIN")
  declare -A best_pty best_tmux bytes_of
  floor_walls=()
  for _ in $(seq "$REPEAT"); do
    for b in "${binaries[@]}"; do
      read -r bytes wall _ < <(cd "$emulated" && "$PTY" -- "$b" 2>&1 >/dev/null | tail -1)
      bytes_of[$b]=$bytes
      if [ -z "${best_pty[$b]:-}" ] || awk -v a="$wall" -v b="${best_pty[$b]}" 'BEGIN { exit !(a < b) }'; then best_pty[$b]=$wall; fi
      wall=$(bench/tmux_rate.sh "$b" "$emulated" 120 40)
      if [ -z "${best_tmux[$b]:-}" ] || awk -v a="$wall" -v b="${best_tmux[$b]}" 'BEGIN { exit !(a < b) }'; then best_tmux[$b]=$wall; fi
    done
    # One write of one byte per step and nothing else: the ceiling of any
    # build that writes once per step.
    floor_walls+=("$(bench/tmux_rate.sh "$ROOT/$BUILD/bench/write_floor" "$emulated" 120 40 "$emulated_steps" 1)")
  done
  # Its median: now and then a run of it finishes before tmux reads much,
  # a time no program that must be read could reach.
  floor=$(printf '%s\n' "${floor_walls[@]}" | sort -g | awk '{ w[NR] = $1 } END { print w[int((NR + 1) / 2)] }')
  echo
  echo "through a terminal: counter M=8 ($emulated_steps steps), 120x40, $(tmux -V), best of $REPEAT:"
  printf '  %-6s %10s %15s %15s\n' build bytes/step "pty steps/s" "tmux steps/s"
  for b in "${binaries[@]}"; do
    label=this
    [ "$b" != "$BIN" ] && label=base
    printf '  %-6s %10s %15s %15s\n' "$label" \
      "$(ratio "${bytes_of[$b]}" "$emulated_steps")" \
      "$(rate "$emulated_steps" "${best_pty[$b]}")" \
      "$(rate "$emulated_steps" "${best_tmux[$b]}")"
  done
  printf '  %-6s %10s %15s %15s\n' floor 1 - "$(rate "$emulated_steps" "$floor")"
  echo "  (floor: one write call of one byte per step and nothing else, median)"
  if [ -n "${BASE_BIN:-}" ]; then
    printf '  tmux steps/s, this / base: %s (floor / base: %s)\n' \
      "$(ratio "${best_tmux[$BASE_BIN]}" "${best_tmux[$BIN]}")" \
      "$(ratio "${best_tmux[$BASE_BIN]}" "$floor")"
  fi
else
  echo
  echo "through a terminal: skipped (no tmux; scripts/install-deps.sh installs it)"
fi

# --- The debugger ----------------------------------------------------------
# A counter of 76 bits and 2^16 increments (about 10,000,000 steps) with a
# breakpoint on the rule of its last step: the engine's runToEnd over the
# same steps, the debugger's continue to the breakpoint in the process, and
# the whole program in tmux (keys k c, then the end of the keys quits),
# which must take at most 1.5 times runToEnd plus 0.1 s. Then the moves at
# the end of a run of about 100,000,000 steps (94 bits, 2^19 increments):
# b, g to a random step, r to a breakpoint on inc (once per increment),
# each the longest and the mean of 100; r to a breakpoint that only step 0
# holds, which looks at every step; the history's bytes.
echo
echo "debugger: counter 76 bits, 2^16 increments, a breakpoint on its last step:"
read -r dsteps to_end dstop to_break < <("$BUILD/bench/debug_benchmark" ends 76 16)
printf '  runToEnd                      %9.3f s  (%d steps)\n' "$to_end" "$dsteps"
printf '  continue to the breakpoint    %9.3f s  (stops at step %d)\n' "$to_break" "$dstop"
if command -v tmux >/dev/null 2>&1; then
  "$BUILD/bench/make_counter_task" "$WORK/debug10m" -b 76 -m 16
  last_rule=$(grep -n '^inc # ' "$WORK/debug10m/rules.txt" | cut -d: -f1)
  printf 'kc' >"$WORK/debug_keys.txt"
  best=""
  for _ in $(seq "$REPEAT"); do
    t=$(KEYS=$WORK/debug_keys.txt bench/tmux_rate.sh "$BIN" "$WORK/debug10m" \
      120 40 --debug --break "$last_rule")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  printf '  the program in tmux, 120x40   %9.3f s  (goal: at most %.3f s)\n' \
    "$best" "$(awk -v t="$to_end" 'BEGIN { print 1.5 * t + 0.1 }')"
fi
echo "debugger moves at the end of a counter of 94 bits, 2^19 increments:"
"$BUILD/bench/debug_benchmark" moves 94 19 | awk '
  $1 == "steps" { printf "  %d steps, continued to the end in %.3f s\n", $2, $3 }
  $1 == "back" || $1 == "goto" || $1 == "reverse" {
    printf "  %-8s longest %8.3f ms, mean %8.3f ms (100 moves)\n", $1, $2 * 1e3, $3 * 1e3 }
  $1 == "reverse-whole" {
    printf "  r to a breakpoint at step 0 only: %.3f s (every step looked at)\n", $2 }
  $1 == "history" {
    printf "  history: %.1f MB in %d checkpoints, %d steps apart (budget 64 MB)\n",
      $2 / 1048576, $3, $4 }'

# --- Cost in proportion to the input --------------------------------------
# Wall time (best of REPEAT) and peak resident set of whole runs on large or
# hostile inputs: loading a rules file whatever the shape of its states, a
# tape that keeps growing after the heap has been used, and --check on names
# that look alike. Each should grow with its input, not with its square.

# task_dir DIR INPUTS WORK: an empty task directory; rules.txt is written by
# the caller.
task_dir() {
  rm -rf "$1"
  mkdir -p "$1/work"
  echo task.txt >"$1/work/option.txt"
  echo "rules.txt $2 tapes.txt $3 out.txt 0" >"$1/task.txt"
  if [ "$2" -gt 0 ]; then echo '#' >"$1/tapes.txt"; else : >"$1/tapes.txt"; fi
}

# letters N LETTER: the letter N times.
letters() { head -c "$1" /dev/zero | tr '\0' "$2"; }

# measure COMMAND...: "wall cpu peak-KiB": the best wall and CPU (user +
# system) seconds of REPEAT runs, and the peak resident set. The ratios
# below use the CPU time, which the other processes of a shared machine
# disturb far less. The exit status is not looked at: --check ends with 1
# after warnings.
measure() {
  local wall="" cpu="" peak=0 w u s
  for _ in $(seq "$REPEAT"); do
    /usr/bin/time -f '%e %U %S %M' -o "$WORK/time.txt" "$@" >/dev/null 2>&1 || true
    read -r w u s peak < <(tail -1 "$WORK/time.txt")
    u=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN { exit !(a < b) }'; then wall=$w; fi
    if [ -z "$cpu" ] || awk -v a="$u" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=$u; fi
  done
  echo "$wall $cpu $peak"
}

# row LABEL FILE COMMAND...: one line of a table below.
row() {
  local label=$1 file=$2 wall cpu peak
  shift 2
  read -r wall cpu peak < <(measure "$@")
  printf '  %-44s %8s %8.2f s %8.2f s %9s KiB\n' "$label" \
    "$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.1f MB", b / 1e6 }')" \
    "$wall" "$cpu" "$peak"
  echo "$cpu" >"$WORK/last.txt"
  echo "$peak $(stat -c %s "$file")" >"$WORK/last_peak.txt"
}

# within_bound: "PEAK MB of at most BOUND MB" for the last row, the bound
# being 10 times its file's size plus 64 MB.
within_bound() {
  local peak bytes
  read -r peak bytes <"$WORK/last_peak.txt"
  awk -v p="$peak" -v b="$bytes" 'BEGIN { printf "%.0f MB of at most %.0f MB", p * 1024 / 1e6, (10 * b + 64e6) / 1e6 }'
}

load=$WORK/load
mkdir -p "$load"
# One state q0 with N + 1 rules, the first of which takes every symbol;
# N states of one rule each, for comparison.
for n in 125000 250000; do
  task_dir "$load/one$n" 0 1
  awk -v n="$n" 'BEGIN { print "q0 , -> x R q0"
    for (i = 0; i < n; i++) print "q0 a -> x R q1" }' >"$load/one$n/rules.txt"
done
task_dir "$load/many250000" 0 1
awk 'BEGIN { for (i = 0; i < 250000; i++) printf "s%d , -> x R s%d\n", i, i + 1 }' \
  >"$load/many250000/rules.txt"
echo "# => #" >"$load/case.txt"
echo
echo "loading a rules file (best of $REPEAT; a one-case batch of 10 steps, and --check):"
printf '  %-44s %8s %10s %10s %13s\n' workload rules wall CPU peak
for w in one125000 one250000 many250000; do
  dir=$load/$w
  row "$w: batch" "$dir/rules.txt" \
    "$BIN" --batch "$load/case.txt" --max-steps 10 "$dir"
  eval "batch_$w=\$(cat \"\$WORK/last.txt\")"
  row "$w: --check" "$dir/rules.txt" "$BIN" --check "$dir"
  eval "check_$w=\$(cat \"\$WORK/last.txt\")"
  eval "bound_$w=\$(within_bound)"
done
printf '  --check peak memory: one125000 %s, one250000 %s, many250000 %s\n' \
  "$bound_one125000" "$bound_one250000" "$bound_many250000"
printf '  250,000 rules of one state / 125,000: batch %s, --check %s (at most 2.5)\n' \
  "$(ratio "$batch_one250000" "$batch_one125000")" \
  "$(ratio "$check_one250000" "$check_one125000")"

# One input and one work tape, both heads moving right for ever: the
# first case of a batch, the second (the time of two cases less that of
# one), and one case after a cases file's comment line of 20 MB.
grow=$WORK/grow
task_dir "$grow" 1 1
echo 's , -> x RR s' >"$grow/rules.txt"
echo '# => #' >"$grow/one.txt"
printf '# => #\n# => #\n' >"$grow/two.txt"
{ printf '\\'; letters 20000000 c; printf '\n# => #\n'; } >"$grow/comment.txt"
echo
echo "tape growth: moving right for 20,000,000 steps, -j 1 (CPU seconds, best of $REPEAT):"
read -r _ first first_kib < <(measure "$BIN" --batch "$grow/one.txt" -j 1 --max-steps 20000000 "$grow")
read -r _ both both_kib < <(measure "$BIN" --batch "$grow/two.txt" -j 1 --max-steps 20000000 "$grow")
read -r _ after after_kib < <(measure "$BIN" --batch "$grow/comment.txt" -j 1 --max-steps 20000000 "$grow")
# The same file and one step: the time of reading the cases file.
read -r _ reading _ < <(measure "$BIN" --batch "$grow/comment.txt" -j 1 --max-steps 1 "$grow")
second=$(awk -v a="$both" -v b="$first" 'BEGIN { printf "%.2f", a - b }')
late=$(awk -v a="$after" -v b="$reading" 'BEGIN { printf "%.2f", a - b }')
printf '  %-36s %8.2f s %9s KiB\n' "first case" "$first" "$first_kib"
printf '  %-36s %8.2f s %9s KiB (ratio %s)\n' "second case (two cases - one)" \
  "$second" "$both_kib" "$(ratio "$second" "$first")"
printf '  %-36s %8.2f s %9s KiB\n' "one case after a 20 MB comment" \
  "$after" "$after_kib"
printf '  %-36s %8.2f s %9s     (ratio %s)\n' "  less reading the cases file" \
  "$late" "" "$(ratio "$late" "$first")"
echo "  (each ratio to the first case: at most 1.5)"

# --check on names that look alike: a state of 160,000 letters going to a
# halting state one letter shorter; 2,500 states of 100-letter names, each
# one letter away from the halting state their first rule goes to (1 MB);
# and a generated rules file of 10 MB with names as people write them
# (verb_noun_number, a few halting names, now and then one misspelt).
alike=$WORK/alike
task_dir "$alike/long" 0 1
{
  letters 160000 a
  printf ' , -> x C '
  letters 159999 a
  echo
} >"$alike/long/rules.txt"
task_dir "$alike/one-apart" 0 1
awk 'BEGIN {
  srand(7)
  for (i = 0; i < 100; i++) h = h sprintf("%c", 97 + int(rand() * 26))
  for (k = 0; k < 2500; k++) {
    p = k % 100; c = index("abcdefghijklmnopqrstuvwxyz", substr(h, p + 1, 1))
    s = substr(h, 1, p) sprintf("%c", 97 + (c + int(k / 100)) % 26) substr(h, p + 2)
    print s " a -> x C " h
    print s " , -> x C " s
  }
}' >"$alike/one-apart/rules.txt"
task_dir "$alike/realistic" 1 1
awk 'BEGIN {
  srand(11)
  split("scan copy move carry check back mark find skip write compare shift", verb, " ")
  split("left right start end digit blank one zero sign mark", noun, " ")
  split("halt accept reject done", halts, " ")
  states = 100000
  for (s = 0; s < states; s++)
    name[s] = verb[1 + s % 12] "_" noun[1 + int(s / 12) % 10] "_" int(s / 120)
  for (s = 0; bytes < 10000000; s = (s + 1) % states) {
    rules = 1 + int(rand() * 5)
    for (r = 0; r < rules; r++) {
      if (rand() < 0.05) {
        to = halts[1 + int(rand() * 4)]
        if (rand() < 0.1) to = substr(to, 2)
      } else to = name[int(rand() * states)]
      line = name[s] " " substr("01ab#^", 1 + int(rand() * 6), 1) ",{01} -> " \
        substr("xy01", 1 + int(rand() * 4), 1) " " \
        substr("LRC", 1 + int(rand() * 3), 1) substr("LRC", 1 + int(rand() * 3), 1) " " to
      print line
      bytes += length(line) + 1
    }
  }
}' >"$alike/realistic/rules.txt"
echo
echo "--check on names that look alike (best of $REPEAT; at most 1 s, 1 s, 5 s):"
printf '  %-44s %8s %10s %10s %13s\n' workload rules wall CPU peak
row "160,000-letter names" "$alike/long/rules.txt" "$BIN" --check "$alike/long"
row "2,500 states one letter from a halting name" "$alike/one-apart/rules.txt" \
  "$BIN" --check "$alike/one-apart"
row "realistic names" "$alike/realistic/rules.txt" "$BIN" --check "$alike/realistic"

# --- Batch runs ------------------------------------------------------------
# 10,000 cases of the increment example in one batch run, against 10,000
# separate runs of the program (plain mode, delay 0), each with its input
# in the tapes file. The inputs are binary numbers of 0 to 19 digits from a
# fixed seed, each case expecting its successor. The batch run must take at
# most a twentieth of the time of the separate runs; the script ends with
# status 1 when it does not.
batch_dir=$WORK/batch
rm -rf "$batch_dir"
mkdir -p "$batch_dir"
cp -R examples/increment/. "$batch_dir/task"
echo "rules.txt 1 tapes.txt 1 out.txt 0" >"$batch_dir/task/task.txt"
awk 'BEGIN {
  srand(13)
  for (i = 0; i < 10000; i++) {
    n = int(rand() * 20); w = ""
    for (j = 0; j < n; j++) w = w (rand() < 0.5 ? "0" : "1")
    # The successor: the last 0 becomes 1 and the 1s after it 0s.
    k = n; while (k > 0 && substr(w, k, 1) == "1") k--
    tail = ""; for (j = k + 1; j <= n; j++) tail = tail "0"
    next_ = (k == 0 ? "1" : substr(w, 1, k - 1) "1") tail
    print "#" w " => #" next_
  }
}' >"$batch_dir/cases.txt"
cut -d' ' -f1 "$batch_dir/cases.txt" >"$batch_dir/inputs.txt"

seconds_now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# Prints the best wall time of REPEAT batch runs with the given options.
timed_batch() {
  local best="" start end t
  for _ in $(seq "$REPEAT"); do
    start=$(seconds_now)
    "$BIN" --batch "$batch_dir/cases.txt" "$@" "$batch_dir/task" \
      >"$batch_dir/table.txt" || true
    end=$(seconds_now)
    t=$(elapsed "$start" "$end")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

echo
echo "batch run: 10,000 cases of examples/increment (wall clock, best of $REPEAT)"
batch_all=$(timed_batch)
totals=$(tail -1 "$batch_dir/table.txt")
batch_one=$(timed_batch -j 1)
# -j far above the most cases run at a time costs what the most does.
batch_most=$(timed_batch -j 256)
batch_absurd=$(timed_batch -j 2147483647)
start=$(seconds_now)
(
  cd "$batch_dir/task"
  while read -r word; do
    printf '%s\n' "$word" >tapes.txt
    "$BIN" </dev/null >/dev/null
  done <"$batch_dir/inputs.txt"
)
end=$(seconds_now)
separate=$(elapsed "$start" "$end")
printf '  one batch run, default -j  %9.3f s  (%s)\n' "$batch_all" "$totals"
printf '  one batch run, -j 1        %9.3f s\n' "$batch_one"
printf '  one batch run, -j 256      %9.3f s\n' "$batch_most"
printf '  one batch run, -j 2^31-1   %9.3f s\n' "$batch_absurd"
printf '  10,000 separate runs       %9.3f s\n' "$separate"
ratio=$(awk -v a="$separate" -v b="$batch_all" 'BEGIN { printf "%.0f", a / b }')
if awk -v r="$ratio" 'BEGIN { exit !(r >= 20) }' &&
  [ "$totals" = "10000 passed, 0 failed" ]; then
  echo "  the batch run takes 1/$ratio of the separate runs' time (at most 1/20): ok"
else
  echo "  the batch run takes 1/$ratio of the separate runs' time, or failed a case: NOT OK" >&2
  exit 1
fi

# Prints the best wall time of REPEAT runs of the program with the given
# arguments, its report in $WORK/report.txt.
timed() {
  local best="" start end t
  for _ in $(seq "$REPEAT"); do
    start=$(seconds_now)
    "$BIN" "$@" >"$WORK/report.txt" || true
    end=$(seconds_now)
    t=$(elapsed "$start" "$end")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}
per_run() { awk -v t="$1" -v n="$2" 'BEGIN { printf "%.2f", t * 1e6 / n }'; }

# --- A class -----------------------------------------------------------------
# 100 task directories of the increment example, each on the first 500
# cases above (50,000 runs) on 2 cores, beside one directory on the same
# 500 cases and on all 10,000. The class must take at most 2 s and pass
# every case; the script ends with status 1 when it does not.
class_dir=$WORK/class
rm -rf "$class_dir"
mkdir -p "$class_dir"
head -500 "$batch_dir/cases.txt" >"$class_dir/cases.txt"
for i in $(seq -w 1 100); do cp -R "$batch_dir/task" "$class_dir/s$i"; done
echo
echo "a class: the increment example's cases, 2 jobs (wall clock, best of $REPEAT)"
class_all=$(timed --batch "$class_dir/cases.txt" -j 2 "$class_dir"/s*)
class_totals=$(tail -1 "$WORK/report.txt")
class_one=$(timed --batch "$class_dir/cases.txt" -j 2 "$class_dir/s001")
class_long=$(timed --batch "$batch_dir/cases.txt" -j 2 "$class_dir/s001")
printf '  100 directories x 500 cases %8.3f s  %6s us/case  (%s)\n' \
  "$class_all" "$(per_run "$class_all" 50000)" "$class_totals"
printf '  1 directory x 500 cases     %8.3f s  %6s us/case\n' \
  "$class_one" "$(per_run "$class_one" 500)"
printf '  1 directory x 10,000 cases  %8.3f s  %6s us/case\n' \
  "$class_long" "$(per_run "$class_long" 10000)"
if awk -v t="$class_all" 'BEGIN { exit !(t <= 2) }' &&
  [ "$class_totals" = "50000 passed, 0 failed" ]; then
  echo "  the class takes at most 2 s: ok"
else
  echo "  the class takes more than 2 s, or failed a case: NOT OK" >&2
  exit 1
fi

# --- Against a reference -------------------------------------------------------
# Every input over ab up to length 12 (8,191 runs of the machine and 8,191
# of the reference) of the palindrome example against a copy of itself,
# beside the same inputs given as a cases file of input words alone.
ref_dir=$WORK/reference
rm -rf "$ref_dir"
mkdir -p "$ref_dir"
cp -R examples/palindrome "$ref_dir/task"
cp -R examples/palindrome "$ref_dir/ref"
"$BIN" --inputs ab:12 --all -j 1 "$ref_dir/task" |
  sed -n 's/^case [0-9]* (\(.*\)): .*/\1/p' >"$ref_dir/inputs.txt"
echo
echo "against a reference: examples/palindrome, 2 jobs (wall clock, best of $REPEAT)"
ref_inputs=$(timed --inputs ab:12 --reference "$ref_dir/ref" -j 2 "$ref_dir/task")
ref_totals=$(tail -1 "$WORK/report.txt")
ref_cases=$(timed --batch "$ref_dir/inputs.txt" --reference "$ref_dir/ref" -j 2 \
  "$ref_dir/task")
printf '  --inputs ab:12 (8,191 inputs)     %8.3f s  %6s us/input  (%s)\n' \
  "$ref_inputs" "$(per_run "$ref_inputs" 8191)" "$ref_totals"
printf '  the same inputs as a cases file  %8.3f s  %6s us/input\n' \
  "$ref_cases" "$(per_run "$ref_cases" 8191)"
if awk -v t="$ref_inputs" 'BEGIN { exit !(t < 1) }' &&
  [ "$ref_totals" = "8191 passed, 0 failed" ]; then
  echo "  every input against the reference in under 1 s: ok"
else
  echo "  every input against the reference took 1 s or more, or failed: NOT OK" >&2
  exit 1
fi

# --- The language server ---------------------------------------------------
# --lsp driven through pipes as an editor drives it, on a rules file of
# 5,000 rules in a task directory (bench/lsp_benchmark.cc): one keystroke to
# its diagnostics within 50 ms, and over 10,000 keystrokes at most 3 times
# the memory of --check on the same task, steady from the first 1,000 on.
echo
echo "language server (--lsp), a task of 5,000 rules:"
"$BUILD/bench/lsp_benchmark" "$BIN" "$WORK/lsp"
