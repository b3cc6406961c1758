#!/usr/bin/env bash
# One fuzz target as a CTest test (label fuzz, run in its build directory):
# every input of its seeds and corpus under fuzz/ is replayed, then it
# fuzzes a fixed number of runs (FUZZ_RUNS, 20000 by default) from a fixed
# seed, so the test is deterministic. New inputs go to a scratch directory;
# `make fuzz` is the way to grow the corpora.
#
#   scripts/fuzz-test.sh FUZZER
set -euo pipefail
fuzzer=$1
target=$(basename "$fuzzer")
root=$(cd "$(dirname "$0")/.." && pwd)
build=$PWD
runs=${FUZZ_RUNS:-20000}
corpus=$root/fuzz/corpus/$target
seeds=$root/fuzz/seeds/$target
scratch=$build/ci/$target
log=$build/$target-ci.log
rm -rf "$scratch" && mkdir -p "$scratch" "$build/artifacts"
# Paths are absolute: the targets work in a private directory.
options=(-max_len=4096 -timeout=10 -rss_limit_mb=2048
  -dict="$root/fuzz/rules.dict"
  -artifact_prefix="$build/artifacts/$target-")
if ! "$fuzzer" "${options[@]}" -runs=0 "$corpus" "$seeds" >"$log" 2>&1 ||
  ! "$fuzzer" "${options[@]}" -seed=1 -runs="$runs" \
    "$scratch" "$corpus" "$seeds" >>"$log" 2>&1; then
  tail -60 "$log"
  echo "$target: finding above; the input is in $build/artifacts"
  exit 1
fi
echo "$target: $(find "$corpus" "$seeds" -type f | wc -l) inputs replayed, $runs runs clean"
