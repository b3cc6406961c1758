# The g++ debug build with every test of CTest.
set -euo pipefail
cmake -S . -B build/gcc -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build/gcc -j "$JOBS"
(cd build/gcc && ctest --output-on-failure -j "$JOBS")
