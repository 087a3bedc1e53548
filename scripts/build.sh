#!/usr/bin/env bash
# Configures and builds VexilorPro into build/ (program folder: build/VexilorPro/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEX_WERROR=ON "$@" >/dev/null
cmake --build build -j"$(nproc)"
