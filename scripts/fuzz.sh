#!/usr/bin/env bash
# Builds every libFuzzer target with clang (AddressSanitizer, UndefinedBehaviorSanitizer) in its
# own build folder and runs each for a bounded time from its committed seeds: the sequential item
# reader, the frame record readers, the script engine, its built-in functions, the package
# readers and the installer payload readers. FUZZ_SECONDS sets the time per target (default 20);
# FUZZ_BUILD_DIR the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
fi

# target name : binary folder in the build : seed folder
targets=(
    "sequential_items:tools/fuzz:tools/fuzz/corpus/sequential_items"
    "frame_records:tools/fuzz:tools/fuzz/corpus/frame_records"
    "vbscript:tools/vbscript:tests/fixtures/vbscript"
    "vbscript_builtins:tools/fuzz_vbscript_builtins:"
    "setup_payload:tools/fuzz:tools/fuzz/corpus/setup_payload"
)
names=()
for entry in "${targets[@]}"; do names+=("fuzz_${entry%%:*}"); done
cmake --build "$dir" --parallel "$(nproc)" --target "${names[@]}"

for entry in "${targets[@]}"; do
    IFS=: read -r name folder seeds <<< "$entry"
    corpus="$dir/fuzz-corpus/$name"
    mkdir -p "$corpus"
    echo "== fuzz_$name for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
        "$dir/$folder/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/fuzz-corpus/$name-" \
        "$corpus" ${seeds:+"$seeds"}
done

# The package readers build as a project of their own.
bash tests/distribution/fuzz/run.sh "$seconds" "$PWD/$dir-distribution"
