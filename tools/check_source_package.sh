#!/usr/bin/env bash
# Builds the Debian package from debian/ as a maintainer does (dpkg-buildpackage -us -uc -b,
# here without the tests) in two fresh clones of the tree's HEAD that differ in their path,
# umask, time zone and the times of their files, and checks that both give byte-identical
# packages, that lintian at its most pedantic finds nothing beyond the package's overrides,
# and that both programs carry every hardening feature.
# Usage: tools/check_source_package.sh [WORK_DIR] (kept on failure).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/glim-source-package.XXXXXX")}
jobs=${GLIM_PACKAGE_JOBS:-4}

# The clones need a git checkout; an unpacked source package has none (77: skipped).
git -C "$repo" rev-parse --verify -q HEAD >/dev/null || { echo "check_source_package: $repo is no git checkout"; exit 77; }

fail() { echo "check_source_package: $*" >&2; echo "(kept in $work)" >&2; exit 1; }

# A clone under $work/NAME/glimmerframes; the packages come out in $work/NAME.
clone() {
  rm -rf "${work:?}/$1" && mkdir -p "$work/$1"
  git clone -q --no-hardlinks "$repo" "$work/$1/glimmerframes"
}
# build NAME UMASK TZ
build() {
  local dir=$work/$1
  (cd "$dir/glimmerframes" && umask "$2" && TZ=$3 DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
     timeout 600 dpkg-buildpackage -us -uc -b >"$dir/build.log" 2>&1) ||
    { tail -30 "$dir/build.log" >&2; fail "dpkg-buildpackage failed in $dir"; }
}

# The second clone's files are some seconds younger, so that a time kept in the output shows.
clone first
sleep 3
clone second-clone
build first 022 UTC &
first=$!
build second-clone 002 Pacific/Auckland &
second=$!
wait $first || exit 1
wait $second || exit 1

suffix=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)_$(dpkg --print-architecture)
for package in glimmerframes glimmerframes-dbgsym; do
  deb=${package}_$suffix.deb
  for dir in first second-clone; do [ -f "$work/$dir/$deb" ] || fail "$dir made no $deb"; done
  cmp "$work/first/$deb" "$work/second-clone/$deb" ||
    fail "$deb differs between the two clones (diffoscope $work/first/$deb $work/second-clone/$deb shows how)"
done

tags=$(lintian -i -I -E --pedantic "$work/first/glimmerframes_$suffix.changes" 2>&1 | grep -v '^N:' | grep -v 'running with root privileges' || true)
[ -z "$tags" ] || fail "lintian: $tags"

unpacked=$work/unpacked
rm -rf "$unpacked" && dpkg-deb -x "$work/first/glimmerframes_$suffix.deb" "$unpacked"
# Control-flow protection needs a C library built with it, which Debian 12's is not.
hardening-check --quiet --nocfprotection "$unpacked/usr/bin/glimview" "$unpacked/usr/libexec/glimmerframes/glimsetup" ||
  fail "hardening-check"

rm -rf "$work"
echo "check_source_package: both clones gave the same packages; lintian and hardening-check content"
