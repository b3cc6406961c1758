#!/usr/bin/env bash
# Runs every test stage in scripts/test.d in order; stops at the first that
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
for stage in scripts/test.d/*.sh; do
  echo "=== $(basename "$stage")"
  start=$(date +%s)
  bash "$stage"
  echo "=== $(basename "$stage") passed in $(( $(date +%s) - start ))s"
done
