#!/usr/bin/env bash
# Builds every fuzz target (tests/fuzz/fuzz_*.cpp) with clang and runs each for a fixed
# number of inputs, so the targets keep building and keep working. A finding fails the run.
#   scripts/test-fuzz.sh [runs per target, default 20000]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
runs="${1:-20000}"
for source in tests/fuzz/fuzz_*.cpp; do
  target="$(basename "$source" .cpp)"
  echo "== $target: $runs runs"
  bash tests/fuzz/run.sh "$target" -runs="$runs" -print_final_stats=1
done
