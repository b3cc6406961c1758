# The g++ debug build with every test of CTest but the Wine runs (stage 40).
set -euo pipefail
cmake --preset gcc >/dev/null
cmake --build --preset gcc -j "${JOBS:-2}"
ctest --preset gcc -j "${JOBS:-2}"
