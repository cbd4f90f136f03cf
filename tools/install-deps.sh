#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Called by both README commands; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libjpeg62-turbo-dev libsdl2-dev libfreetype-dev libfontconfig-dev fonts-liberation2
  libpng-dev libcrypt-dev googletest libgtest-dev libbenchmark-dev
  libpixman-1-dev libimagequant-dev libgif-dev
  xvfb xdotool imagemagick x11-utils libx11-dev libxfixes-dev libxrandr-dev libxcomposite-dev xscreensaver
  openbox x11-xserver-utils xterm picom
  giflib-tools libjpeg-turbo-progs
  dpkg-dev file lintian desktop-file-utils mandoc groff-base man-db
  debhelper devscripts fakeroot mate-screensaver dbus-daemon dbus-x11
  libwayland-dev wayland-protocols libxkbcommon-dev libdecor-0-dev libdecor-0-plugin-1-cairo
  sway swayidle swaylock grim wtype weston
)
if [ "${GLIM_WITH_FUZZ:-1}" = 1 ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
