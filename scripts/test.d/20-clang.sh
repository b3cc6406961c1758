# The clang build, warning-free, with the unit and end-to-end tests.
set -euo pipefail
cmake --preset clang >/dev/null
cmake --build --preset clang -j "${JOBS:-2}"
ctest --preset clang -j "${JOBS:-2}"
