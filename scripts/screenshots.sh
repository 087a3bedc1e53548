#!/usr/bin/env bash
# Draws the screenshots in docs/screenshots/ from the current main window: <language>-<width>.png
# for English, Russian and Macedonian, 1000 and 1600 pixels wide, over example tasks. Builds
# what it needs into the build folder given (build/ by default) and needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target vexpictures
"$build/data/help/vexpictures" screenshots data docs/screenshots
