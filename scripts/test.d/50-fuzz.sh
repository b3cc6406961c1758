# The fuzz targets (clang, libFuzzer): each replays every input of its seeds
# and corpus under fuzz/seeds and fuzz/corpus, then fuzzes a fixed number of
# runs from a fixed seed (scripts/fuzz-test.sh), so the stage is
# deterministic. `make fuzz` is the way to grow the corpora.
set -euo pipefail
source scripts/jobs.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"
ctest --preset fuzz -j "$JOBS"
