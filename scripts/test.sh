#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the CTest suite, a fixed number of
# runs of every fuzz target, and the CTest suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any failing stage fails the run; the last lines are CTest's
# summary of the sanitizer suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
bash scripts/test-fuzz.sh
bash scripts/test-sanitizers.sh
