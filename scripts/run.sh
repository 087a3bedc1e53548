#!/usr/bin/env bash
# Installs what is missing, builds, and starts VexilorPro from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/VexilorPro/vexilor
