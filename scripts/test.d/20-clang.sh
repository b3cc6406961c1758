# The clang build, warning-free, with the unit and end-to-end tests.
set -euo pipefail
source scripts/jobs.sh
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$JOBS"
ctest --preset clang -j "$JOBS"
