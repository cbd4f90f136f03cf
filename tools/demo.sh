#!/usr/bin/env bash
# The screen saver's main job on the bundled sample pictures. Prepares a prefix whose
# CONTROL.INI points "Bmp" at a sample, then runs the show in a real window when a display
# is reachable (any key or mouse movement ends it), otherwise headless for a few seconds
# per mode, and once for each GIF and JPEG sample in mode 3, writing captures and printing
# their paths.
#   tools/demo.sh [BUILD_DIR]      GLIM_DEMO_MODES="1 2 3" picks the headless modes (all nine
#                                  by default), GLIM_DEMO_TIMES="1000 2500" their capture times
#                                  in ms, GLIM_DEMO_OUT the folder of the captures,
#                                  GLIM_DEMO_PREFIX the prefix made for the show,
#                                  GLIM_DEMO_PICTURE=TULIPSX6.JPG the real window's picture
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
glimview=$build/glimview
samples=$build/samples/pictures
[ -x "$glimview" ] || { echo "demo: $glimview is not built" >&2; exit 1; }
[ -d "$samples" ] || { echo "demo: no sample pictures in $samples" >&2; exit 1; }

prefix=${GLIM_DEMO_PREFIX:-$build/demo-prefix}
rm -rf "$prefix"
mkdir -p "$prefix/drive_c/WINDOWS" "$prefix/drive_c/PICTURES"
cp "$samples"/*.bmp "$samples"/*.gif "$samples"/*.jpg "$prefix/drive_c/PICTURES/"
export GLIM_PREFIX=$prefix

# mode, speed or interval, picture: one line of CONTROL.INI per run.
write_settings() {
  printf '[Glimmerframes]\r\nbCol=[16,24,48]\r\nVals=[%s,%s,4,0]\r\nBmp=C:\\PICTURES\\%s\r\n' \
    "$1" "$2" "$3" > "$prefix/drive_c/WINDOWS/CONTROL.INI"
}

display_reachable() {
  [ -n "${GLIM_DISPLAY:-}" ] && { [[ "$GLIM_DISPLAY" != headless* ]]; return; }
  [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null && xdpyinfo >/dev/null 2>&1 && return 0
  [ -n "${WAYLAND_DISPLAY:-}" ]
}

if display_reachable; then
  picture=${GLIM_DEMO_PICTURE:-HILLS24.BMP}
  write_settings 1 5 "$picture"
  echo "demo: showing C:\\PICTURES\\$picture in mode 1; press a key or move the mouse to end"
  status=0
  GLIM_DISPLAY=${GLIM_DISPLAY:-sdl} "$glimview" || status=$?
  # 2: the display could not be opened after all; show headless instead.
  [ "$status" -ne 2 ] && exit "$status"
  echo "demo: no usable display, running headless" >&2
fi

out=${GLIM_DEMO_OUT:-$build/demo-captures}
rm -rf "$out"
mkdir -p "$out"
export GLIM_DISPLAY=${GLIM_DEMO_DISPLAY:-headless:640x480x24}
pictures=(HILLS24.BMP FLOWERS8.BMP LAKEOS2.BMP SUNSET4.BMP TULIPSRL.BMP WINTER1.BMP)
# One headless run: mode, picture, run name, capture times in ms (ascending). The moving
# modes run at speed 5, the timed ones with an interval of 1 (a new picture every 2 s).
show_headless() {
  local mode=$1 picture=$2 name=$3
  shift 3
  local value=5 last=0
  case $mode in 6|7|9) value=1 ;; esac
  write_settings "$mode" "$value" "$picture"
  local script=$out/$name.script
  {
    for ms in "$@"; do echo "$ms capture $out/$name-${ms}ms.png"; last=$ms; done
    echo "$((last + 100)) key Space"
    echo "$((last + 2000)) end"
  } > "$script"
  local status=0
  GLIM_SCRIPT=$script "$glimview" 2>"$out/$name.log" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "demo: $name ended with status $status" >&2
    grep -v '^capture: ' "$out/$name.log" >&2 || true
  fi
  echo "$name ($picture):"
  for f in "$out"/$name-*.png; do [ -e "$f" ] && echo "  $f"; done
}

index=0
for mode in ${GLIM_DEMO_MODES:-1 2 3 4 5 6 7 8 9}; do
  picture=${pictures[$((index % ${#pictures[@]}))]}
  index=$((index + 1))
  # shellcheck disable=SC2086  # the times are separate words
  show_headless "$mode" "$picture" "mode$mode" ${GLIM_DEMO_TIMES:-1000 2500 4000}
done
# A large JPEG takes a while to decode: the first capture shows the logo while it loads.
for picture in MEADOW.GIF EVENINIL.GIF HILLS.JPG WINTERGR.JPG LAKEPROG.JPG TULIPSX6.JPG; do
  show_headless 3 "$picture" "$(echo "${picture%.*}" | tr 'A-Z' 'a-z')" 1000 2500
done
