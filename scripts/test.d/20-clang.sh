# The clang build, warning-free, with the unit and end-to-end tests.
set -euo pipefail
export CMAKE_BUILD_PARALLEL_LEVEL=${JOBS:-2} CTEST_PARALLEL_LEVEL=${JOBS:-2}
cmake --workflow --preset clang
