#!/usr/bin/env bash
# Runs every test stage in scripts/test.d in order; stops at the first that
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
for stage in scripts/test.d/*.sh; do
  echo "=== $(basename "$stage")"
  start=$(date +%s)
  bash "$stage"
  echo "=== $(basename "$stage") passed in $(( $(date +%s) - start ))s"
done
