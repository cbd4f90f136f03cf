#!/usr/bin/env bash
# What an idle setup dialog costs in a real window: glimview /c under openbox in a 1024 x 768
# Xvfb (no GPU), left alone for a fixed time once its window is up; CPU of glimview and of
# the X server, 100 % = one core.
#   bash bench/setup_idle_cost.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-5}
[ -x "$build/glimview" ] || { echo "missing $build/glimview: build first" >&2; exit 2; }
for tool in Xvfb openbox xdotool xprop; do
  command -v $tool >/dev/null || { echo "needs $tool (tools/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/glim-setup-idle-XXXXXX)
server= wm= setup=
cleanup() {
  # The program first, so that it does not see its display go.
  for pid in $setup $wm $server; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/drive_c/WINDOWS"

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

GLIM_PREFIX=$work GLIM_DISPLAY=sdl "$build/glimview" /c &
setup=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Glimmerframes' >/dev/null
sleep 1  # the first frames drawn and shown

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
setup_before=$(ticks $setup) server_before=$(ticks $server)
sleep "$seconds"
setup_after=$(ticks $setup) server_after=$(ticks $server)
awk -v s=$((setup_after - setup_before)) -v x=$((server_after - server_before)) -v hz="$hz" -v t="$seconds" \
  'BEGIN { printf "idle setup dialog, %s s: glimview %.1f %% cpu, Xvfb %.1f %% cpu\n", t, 100 * s / hz / t, 100 * x / hz / t }'
