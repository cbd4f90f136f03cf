#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Of ctest's lines only what a reader needs
# is printed: each test that fails (with its output) or is skipped, as it ends, and the
# summary; `ctest --test-dir build -N` lists every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
build=${GLIM_BUILD:-build}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 |
    grep --line-buffered -v -E '^ *Start +[0-9]+: |Passed +[0-9.]+ sec$'
