# The number of parallel jobs of every build and test run, set in this one
# place: JOBS when the environment gives it, else the machine's processors
# (2 when unknown). Sourced by the scripts, which then use $JOBS; run, it
# prints the number (for the Makefile).
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export JOBS
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  echo "$JOBS"
fi
