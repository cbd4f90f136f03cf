#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
build=${GLIM_BUILD:-build}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300
