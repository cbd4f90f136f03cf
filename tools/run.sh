#!/usr/bin/env bash
# Builds everything and runs the screen saver's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
exec bash tools/demo.sh "${GLIM_BUILD:-build}"
