#!/usr/bin/env bash
# A long libFuzzer run of one fuzz target over instrumented code, under ASan and UBSan:
#   tools/fuzz.sh TARGET [SECONDS]       for example: tools/fuzz.sh jpeg_fuzz 600
# Targets: bmp_fuzz dib_fuzz gif_fuzz jpeg_fuzz list_value_fuzz profile_fuzz. Builds
# ${GLIM_FUZZ_BUILD:-build-fuzz} with clang, writes the target's seed corpus into
# build-fuzz/corpus/TARGET and fuzzes from there; crashing inputs go to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
build=${GLIM_FUZZ_BUILD:-build-fuzz}
bash tools/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLIM_FUZZ=ON -DGLIM_SANITIZE=ON >/dev/null
fi
cmake --build "$build" -j"${GLIM_JOBS:-8}" --target "$target" "${target}_replay"
corpus=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
"$build/fuzz/${target}_replay" --write-seeds "$corpus"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp}
exec "$build/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$corpus"
