#!/usr/bin/env bash
# Installs what is missing and builds everything into ${GLIM_BUILD:-build}.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=${GLIM_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
