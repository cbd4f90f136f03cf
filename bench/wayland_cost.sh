#!/usr/bin/env bash
# What the show costs on Wayland: glimview full screen on a headless sway (one 1920 x 1080
# output, software rendering, no GPU), each show for a fixed time, CPU of glimview and of
# the compositor together, and glimview's RSS. bench/desktop_cost.sh gives the same on X11.
#   bash bench/wayland_cost.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-10}
[ -x "$build/glimview" ] || { echo "missing $build/glimview: build first" >&2; exit 2; }
for tool in sway swaymsg convert; do
  command -v $tool >/dev/null || { echo "needs $tool (tools/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/glim-wayland-cost-XXXXXX)
chmod 0755 "$work"  # sway, run as another user, reads its configuration here
runtime=$work/runtime
mkdir -m 0700 "$runtime"
sway_pid=
cleanup() { [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

printf 'xwayland disable\ndefault_border none\noutput * resolution 1920x1080\n' >"$work/config"
chmod 0644 "$work/config"
as_user=()
# sway will not run as root.
if [ "$(id -u)" -eq 0 ]; then chown nobody "$runtime"; as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi
env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_user[@]}" sway -c "$work/config" >/dev/null 2>&1 &
sway_pid=$!
for _ in $(seq 200); do ls "$runtime"/wayland-* >/dev/null 2>&1 && break; sleep 0.1; done
socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v lock | head -1)
[ -n "$socket" ] || { echo "sway did not start" >&2; exit 1; }

pictures=$work/drive_c/PICS
mkdir -p "$pictures" "$work/drive_c/WINDOWS"
convert -seed 1 -size 1920x1080 plasma:red-blue "BMP3:$pictures/PHOTO.BMP"

ticks() { awk '{ sub(/.*\) /, ""); split($0, f, " "); print f[12] + f[13] }' "/proc/$1/stat"; }

echo "1920x1080 headless sway, $seconds s a show; cpu counts glimview and sway, 100 % = one core"
run() {  # LABEL MODE VALUE
  printf '[Glimmerframes]\r\nbCol=[20,40,60]\r\nVals=[%s,%s,1,0]\r\nBmp=C:\\PICS\\PHOTO.BMP\r\n' "$2" "$3" \
    >"$work/drive_c/WINDOWS/CONTROL.INI"
  printf '%-28s ' "$1"
  env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" GLIM_DISPLAY=wayland GLIM_PREFIX="$work" \
    "$build/glimview" &
  local show=$!
  sleep 3  # the picture up and start-up work done
  local program_before server_before start end
  program_before=$(ticks $show); server_before=$(ticks $sway_pid); start=$(date +%s.%N)
  sleep "$seconds"
  local program_after server_after rss peak
  program_after=$(ticks $show); server_after=$(ticks $sway_pid); end=$(date +%s.%N)
  rss=$(awk '/VmRSS/ { print $2 / 1024 }' "/proc/$show/status")
  peak=$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$show/status")
  kill -TERM $show; wait $show || true
  awk -v p=$((program_after - program_before)) -v s=$((server_after - server_before)) -v t="$(getconf CLK_TCK)" \
      -v a="$start" -v b="$end" -v rss="$rss" -v peak="$peak" 'BEGIN {
    e = (b - a) * t; printf "cpu %5.1f %% (glimview %5.1f + sway %5.1f)  rss %5.1f MB (peak %5.1f)\n",
      100 * (p + s) / e, 100 * p / e, 100 * s / e, rss, peak }'
}
idle() {  # what sway costs with no client, the floor under every line below
  local before start end
  before=$(ticks $sway_pid); start=$(date +%s.%N)
  sleep "$seconds"
  local after; after=$(ticks $sway_pid); end=$(date +%s.%N)
  awk -v s=$((after - before)) -v t="$(getconf CLK_TCK)" -v a="$start" -v b="$end" 'BEGIN {
    printf "%-28s cpu %5.1f %% (sway alone)\n", "no show", 100 * s / ((b - a) * t) }'
}
idle
run "mode 1 Traverse, speed 5"    1 5
run "mode 2 Billiard, speed 5"    2 5
run "mode 3 Simple Viewer"        3 5
run "mode 6 Slide Show, 60 s"     6 60
