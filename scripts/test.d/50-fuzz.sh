# The fuzz targets (clang, libFuzzer): every input of the seeds and corpora
# under fuzz/seeds and fuzz/corpus is replayed, then each target fuzzes for a
# fixed number of runs from a fixed seed, so the stage is deterministic. New inputs go to a
# scratch directory; `make fuzz` is the way to grow the corpora.
set -euo pipefail
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMULTITAPE_FUZZ=ON -DMULTITAPE_TESTS=OFF \
  >/dev/null
cmake --build build/fuzz -j "${JOBS:-2}"

root=$PWD
runs=${FUZZ_RUNS:-20000}
mkdir -p build/fuzz/artifacts
for target in rules_parser_fuzz task_loading_fuzz whole_run_fuzz; do
  fuzzer=$root/build/fuzz/fuzz/$target
  corpus=$root/fuzz/corpus/$target
  seeds=$root/fuzz/seeds/$target
  scratch=$root/build/fuzz/ci/$target
  log=$root/build/fuzz/$target-ci.log
  rm -rf "$scratch" && mkdir -p "$scratch"
  # Paths are absolute: the targets work in a private directory.
  options=(-max_len=4096 -timeout=10 -rss_limit_mb=2048
    -dict="$root/fuzz/rules.dict"
    -artifact_prefix="$root/build/fuzz/artifacts/$target-")
  if ! "$fuzzer" "${options[@]}" -runs=0 "$corpus" "$seeds" >"$log" 2>&1 ||
    ! "$fuzzer" "${options[@]}" -seed=1 -runs="$runs" \
      "$scratch" "$corpus" "$seeds" >>"$log" 2>&1; then
    tail -60 "$log"
    echo "$target: finding above; the input is in build/fuzz/artifacts"
    exit 1
  fi
  echo "$target: $(find "$corpus" "$seeds" -type f | wc -l) inputs replayed, $runs runs clean"
done
