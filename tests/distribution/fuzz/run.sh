#!/usr/bin/env bash
# Builds the fuzz programs of the package readers with clang and runs each briefly.
# run.sh [seconds per target, default 30] [build folder, default build-fuzz-distribution]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-30}"
build="${2:-$here/../../../build-fuzz-distribution}"
if [ ! -f "$build/build.ninja" ]; then
    CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
for target in ContainerDecoder ArchiveReader TrailerReader; do
    corpus="$build/corpus-$target"
    mkdir -p "$corpus"
    cp -n "$here/seeds/$target/"* "$corpus/" 2>/dev/null || true
    echo "== $target ($seconds s)"
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
        "$build/Fuzz$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 "$corpus" 2>&1 | tail -n 3
done
