#!/usr/bin/env bash
# What a real window costs: glimview full screen in a 1920 x 1080 Xvfb (no GPU), each show
# for a fixed time, CPU of glimview and the X server together, RSS, and how long the
# background and a 4000 x 3000 BMP take to reach the screen. With MONITORS 2 the screen holds
# two 1920 x 1080 monitors side by side: the show runs on the first, the second is covered.
# With PROTECTED 1 each show is password-protected, so that it runs locked.
#   bash bench/desktop_cost.sh [BUILD_DIR] [SECONDS] [MONITORS] [PROTECTED]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-10}
monitors=${3:-1}
protected=${4:-0}
[ "$monitors" = 1 ] || [ "$monitors" = 2 ] || { echo "MONITORS is 1 or 2" >&2; exit 2; }
[ "$protected" = 0 ] || [ "$protected" = 1 ] || { echo "PROTECTED is 0 or 1" >&2; exit 2; }
probe=$build/bench/desktop/desktop_probe
for needed in "$build/glimview" "$probe"; do
  [ -x "$needed" ] || { echo "missing $needed: build first" >&2; exit 2; }
done
command -v Xvfb >/dev/null && command -v convert >/dev/null || {
  echo "needs Xvfb and ImageMagick (tools/install-deps.sh)" >&2; exit 2; }

work=$(mktemp -d /tmp/glim-desktop-cost-XXXXXX)
server=
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

pictures=$work/drive_c/PICS
mkdir -p "$pictures" "$work/drive_c/WINDOWS"
convert -seed 1 -size 1920x1080 plasma:red-blue "BMP3:$pictures/PHOTO.BMP"
convert -size 4000x3000 xc:'#C83214' "BMP3:$pictures/LARGE.BMP"

Xvfb -displayfd 5 -screen 0 $((1920 * monitors))x1080x24 -nolisten tcp -noreset 5>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
if [ "$monitors" = 2 ]; then
  command -v xrandr >/dev/null || { echo "needs xrandr (tools/install-deps.sh)" >&2; exit 2; }
  xrandr --setmonitor L 1920/508x1080/286+0+0 screen >/dev/null
  xrandr --setmonitor R 1920/508x1080/286+1920+0 none >/dev/null
fi

# settings PICTURE MODE VALUE: the show's CONTROL.INI, background 20,40,60.
settings() {
  printf '[Glimmerframes]\r\nbCol=[20,40,60]\r\nVals=[%s,%s,1,%s]\r\nBmp=C:\\PICS\\%s\r\n' \
    "$2" "$3" "$protected" "$1" >"$work/drive_c/WINDOWS/CONTROL.INI"
}

echo "1920x1080 Xvfb ($monitors monitor(s) of that size), $seconds s a show$([ "$protected" = 1 ] && echo ', protected'); cpu counts glimview and the X server, 100 % = one core"
run() {  # LABEL PICTURE MODE VALUE BACKGROUND_COLOUR PICTURE_COLOUR
  settings "$2" "$3" "$4"
  printf '%-28s ' "$1"
  "$probe" "$build/glimview" "$work" "$server" "$seconds" "$5" "$6" 960 540
}
run "mode 1 Traverse, speed 5"    PHOTO.BMP 1 5 - -
run "mode 2 Billiard, speed 5"    PHOTO.BMP 2 5 - -
run "mode 3 Simple Viewer"        PHOTO.BMP 3 5 - -
run "mode 6 Slide Show, 60 s"     PHOTO.BMP 6 60 - -
run "mode 3, 4000x3000 BMP"       LARGE.BMP 3 5 14283C C83214
