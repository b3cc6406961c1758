#!/usr/bin/env bash
# Fuzzes every target for the given number of seconds (default 60), one
# target at a time, starting from its hand-written seeds (fuzz/seeds) and its
# corpus (fuzz/corpus), and merges what it found into the corpus, keeping it
# minimal. One fuzzing process at a time, so it takes one core. Crashing
# inputs are left in build/fuzz/artifacts.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(rules_parser_fuzz task_loading_fuzz whole_run_fuzz lsp_fuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"

root=$PWD
mkdir -p build/fuzz/artifacts
for target in "${targets[@]}"; do
  corpus=$root/fuzz/corpus/$target
  seeds=$root/fuzz/seeds/$target
  finds=$root/build/fuzz/finds/$target
  merged=$root/build/fuzz/merged/$target
  rm -rf "$finds" "$merged" && mkdir -p "$finds" "$merged" "$corpus"
  echo "=== $target: ${seconds}s"
  # The targets work in a private directory of their own, so every path
  # handed to them is absolute.
  log=$root/build/fuzz/$target.log
  if ! "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" \
    -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$root/fuzz/rules.dict" \
    -artifact_prefix="$root/build/fuzz/artifacts/$target-" \
    "$finds" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -60 "$log"
    echo "$target: finding above; the input is in build/fuzz/artifacts"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
  "$root/build/fuzz/fuzz/$target" -merge=1 "$merged" "$corpus" "$finds" \
    >/dev/null 2>&1
  rm -rf "$corpus" && mv "$merged" "$corpus"
  echo "$target corpus: $(ls "$corpus" | wc -l) files"
done
