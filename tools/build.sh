#!/usr/bin/env bash
# Installs what is missing and builds everything into ${GLIM_BUILD:-build}, with
# CMAKE_BUILD_PARALLEL_LEVEL jobs (every core when it is unset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=${GLIM_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
