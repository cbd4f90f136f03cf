#!/usr/bin/env bash
# README's gallery: one frame of every display mode on the sample pictures, taken from the
# program's own headless captures (tools/demo.sh) and written to docs/gallery/.
#   tools/make_gallery.sh [BUILD_DIR]      (build first: bash tools/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
command -v convert >/dev/null || { echo "gallery: ImageMagick's convert is needed" >&2; exit 1; }

# The moment that shows each mode best, in ms of the show: mode 4 zooming, 5 with both
# pictures on the way, 7 with all six tiles filled, 9 halfway through its reveal.
declare -A frame=([1]=2500 [2]=2500 [3]=1000 [4]=1200 [5]=2500 [6]=1000 [7]=11500 [8]=1500 [9]=700)
times=$(printf '%s\n' "${frame[@]}" | sort -nu | tr '\n' ' ')

captures=$build/gallery-captures
GLIM_DISPLAY=headless:640x480x24 GLIM_DEMO_DISPLAY=headless:640x480x24 \
  GLIM_DEMO_MODES="1 2 3 4 5 6 7 8 9" GLIM_DEMO_TIMES="$times" GLIM_DEMO_OUT=$captures \
  bash tools/demo.sh "$build" >/dev/null

gallery=docs/gallery
mkdir -p "$gallery"
for mode in 1 2 3 4 5 6 7 8 9; do
  capture=$captures/mode$mode-${frame[$mode]}ms.png
  [ -e "$capture" ] || { echo "gallery: no capture $capture" >&2; exit 1; }
  # Half size, and no time stamps or other chunks that would change the file on every run.
  convert "$capture" -resize 50% -strip "$gallery/mode$mode.png"
  echo "$gallery/mode$mode.png"
done
