#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the CTest suite there. Extra arguments go to ctest (e.g. -R treestore).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${VEX_ASAN_BUILD_DIR:-build-asan}"
# -O1: ASan's advice for whole stack traces at a bearable speed. -g1: line tables only, all a
# report's stack needs (file and line of every frame), and a quarter less compile time.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DVEX_SANITIZE=ON -DVEX_WERROR=ON -DVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
# Leak detection stays on (the suite runs without a leak report); a leak fails the test like
# any other finding.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
