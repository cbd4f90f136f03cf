#!/usr/bin/env bash
# The main job until the screen saver itself is built: the platform demo, a full-screen
# window painted with its class brush. In a real window where a display is reachable (any
# key or click ends it); otherwise headless, writing a PNG capture whose path is printed.
set -euo pipefail
build=${1:-build}
demo="$build/glimdemo"
[ -x "$demo" ] || { echo "demo.sh: $demo is not built" >&2; exit 1; }

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  status=0
  GLIM_DISPLAY=${GLIM_DISPLAY:-sdl} "$demo" || status=$?
  [ "$status" -ne 2 ] && exit "$status"
  echo "demo.sh: no usable display, running headless" >&2
fi

out=$(mktemp -d "${TMPDIR:-/tmp}/glimdemo.XXXXXX")
script="$out/script.txt"
printf '%s\n' "# paint, capture, stop" "500 capture $out/demo.png" "600 end" >"$script"
status=0
GLIM_DISPLAY=headless:640x480x24 GLIM_SCRIPT="$script" GLIM_PREFIX="$out/prefix" "$demo" 2>/dev/null || status=$?
if [ "$status" -ne 124 ] || [ ! -s "$out/demo.png" ]; then
  echo "demo.sh: the headless demo failed (exit $status)" >&2
  exit 1
fi
echo "$out/demo.png"
