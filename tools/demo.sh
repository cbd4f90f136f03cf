#!/usr/bin/env bash
# The screen saver's main job on the bundled sample pictures. Prepares a prefix whose
# CONTROL.INI points "Bmp" at a sample, then runs the show in a real window when a display
# is reachable (any key or mouse movement ends it), otherwise headless for a few seconds
# per mode, writing captures and printing their paths.
#   tools/demo.sh [BUILD_DIR]      GLIM_DEMO_MODES="1 2 3" picks the headless modes
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
glimview=$build/glimview
samples=$build/samples/pictures
[ -x "$glimview" ] || { echo "demo: $glimview is not built" >&2; exit 1; }
[ -d "$samples" ] || { echo "demo: no sample pictures in $samples" >&2; exit 1; }

prefix=$build/demo-prefix
rm -rf "$prefix"
mkdir -p "$prefix/drive_c/WINDOWS" "$prefix/drive_c/PICTURES"
cp "$samples"/*.bmp "$prefix/drive_c/PICTURES/"
export GLIM_PREFIX=$prefix

# mode, speed, picture: one line of CONTROL.INI per run.
write_settings() {
  printf '[Glimmerframes]\r\nbCol=[16,24,48]\r\nVals=[%s,%s,4,0]\r\nBmp=C:\\PICTURES\\%s\r\n' \
    "$1" "$2" "$3" > "$prefix/drive_c/WINDOWS/CONTROL.INI"
}

display_reachable() {
  [ -n "${GLIM_DISPLAY:-}" ] && [[ "$GLIM_DISPLAY" != headless* ]] && return 0
  [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null && xdpyinfo >/dev/null 2>&1 && return 0
  [ -n "${WAYLAND_DISPLAY:-}" ]
}

if display_reachable; then
  write_settings 1 5 HILLS24.BMP
  echo "demo: showing C:\\PICTURES\\HILLS24.BMP in mode 1; press a key or move the mouse to end"
  status=0
  GLIM_DISPLAY=${GLIM_DISPLAY:-sdl} "$glimview" || status=$?
  # 2: the display could not be opened after all; show headless instead.
  [ "$status" -ne 2 ] && exit "$status"
  echo "demo: no usable display, running headless" >&2
fi

out=$build/demo-captures
rm -rf "$out"
mkdir -p "$out"
export GLIM_DISPLAY=${GLIM_DEMO_DISPLAY:-headless:640x480x24}
pictures=(HILLS24.BMP FLOWERS8.BMP LAKEOS2.BMP SUNSET4.BMP TULIPSRL.BMP WINTER1.BMP)
index=0
for mode in ${GLIM_DEMO_MODES:-1 2 3}; do
  picture=${pictures[$((index % ${#pictures[@]}))]}
  index=$((index + 1))
  write_settings "$mode" 5 "$picture"
  script=$out/mode$mode.script
  {
    for ms in 1000 2500 4000; do echo "$ms capture $out/mode$mode-${ms}ms.png"; done
    echo "4100 key Space"
    echo "6000 end"
  } > "$script"
  status=0
  GLIM_SCRIPT=$script "$glimview" 2>"$out/mode$mode.log" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "demo: mode $mode ended with status $status" >&2
    grep -v '^capture: ' "$out/mode$mode.log" >&2 || true
  fi
  echo "mode $mode ($picture):"
  for f in "$out"/mode$mode-*.png; do [ -e "$f" ] && echo "  $f"; done
done
