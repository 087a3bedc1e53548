#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them for a while, or for a fixed
# number of inputs (what CI does, so the targets keep building and working):
#   tests/fuzz/run.sh <target> [seconds] [extra libFuzzer options...]
#   tests/fuzz/run.sh <target> -runs=<count> [extra libFuzzer options...]
# Build folder: $FUZZ_BUILD_DIR (default: build-fuzz in the repository). Seeds: the
# target's folder under tests/fuzz/corpus/ and, for fuzz_treefile, the hand-written
# TreeFile fixtures. New inputs go to the build folder's corpus, findings to its
# artifacts folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
target="${1:?usage: run.sh <fuzz target> [seconds | -runs=<count>] [libFuzzer options]}"
length="${2:-120}"
shift $(( $# >= 2 ? 2 : 1 ))
case "$length" in
  -runs=*) limit="$length" ;;
  *) limit="-max_total_time=$length" ;;
esac
# NOTE: without -max_len inputs stay small (4096 bytes), too small to reach deeply nested
# TreeFiles; options given after this one win.
max_len=200000
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed; the fuzz targets are built with clang only." >&2
  exit 1
fi
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2 --target "$target"

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target/"
mkdir -p "$corpus" "$artifacts"
if [ -d "$here/corpus/$target" ]; then
  cp -n "$here/corpus/$target"/* "$corpus"/ 2>/dev/null || true
fi
if [ "$target" = fuzz_treefile ]; then
  # The first byte picks the notebook kind; each fixture is seeded for the phrase kind.
  for hex in "$root"/tests/fixtures/treefile/*.hex; do
    name="$(basename "$hex" .hex)"
    { printf '\x04'; sed 's/#.*//' "$hex" | tr -d ' \n\r' | xxd -r -p; } > "$corpus/seed_$name"
  done
fi
exec "$build/$target" "$limit" -max_len="$max_len" -artifact_prefix="$artifacts" "$@" "$corpus"
