# The g++ debug build with every test of CTest but the Wine runs (stage 40).
set -euo pipefail
export CMAKE_BUILD_PARALLEL_LEVEL=${JOBS:-2} CTEST_PARALLEL_LEVEL=${JOBS:-2}
cmake --workflow --preset gcc
