# The g++ debug build with every test of CTest but the Wine runs (stage 40).
set -euo pipefail
source scripts/jobs.sh
cmake --preset gcc >/dev/null
cmake --build --preset gcc -j "$JOBS"
ctest --preset gcc -j "$JOBS"
