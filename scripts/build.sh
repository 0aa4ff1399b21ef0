#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures (once) and builds into DIR, with VH_JOBS jobs (all
# processors unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout in ccache's keys, so a fresh clone reuses what another checkout
# compiled (debug information then names the other checkout's folders).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
dir="$1"; shift
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$dir" --parallel "${VH_JOBS:-$(nproc)}"
