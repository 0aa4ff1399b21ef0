#!/usr/bin/env bash
# Builds every libFuzzer target in tools/fuzz (one "<name>_fuzzer.cpp" each) with clang
# (AddressSanitizer, UndefinedBehaviorSanitizer) in its own build folder and runs them.
#
#   fuzz.sh [NAME...]           The repeatable check that scripts/test.sh runs: each target tries
#                               a fixed number of inputs (FUZZ_RUNS for all, else the table below)
#                               from the fixed seed FUZZ_SEED
#                               (default 1), starting from its committed seeds in
#                               tools/fuzz/corpus/<name> and nothing else. What it finds on the way
#                               goes into a scratch folder made empty for each target, so two runs
#                               on one commit try the same inputs and end alike.
#   fuzz.sh --random [NAME...]  The search for new faults: a random seed, FUZZ_SECONDS per target
#                               (default 600), FUZZ_PARALLEL targets at a time (default 1, each one
#                               process), from the committed seeds and the corpus that grows from
#                               run to run in <build>/fuzz-corpus/<name>. Each target's output goes
#                               to <build>/fuzz-logs/<name>.log.
#
# An input that fails is saved as <build>/fuzz-failures/<name>-crash-..., -timeout-..., -oom-...;
# once mended, a small one belongs in tools/fuzz/corpus/<name> so that the check keeps trying it.
# FUZZ_BUILD_DIR sets the build folder (default build-fuzz), FUZZ_JOBS the build's jobs. Exits
# non-zero when any target failed, after running them all.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=check
if [ "${1:-}" = "--random" ]; then
    mode=random
    shift
fi
dir="${FUZZ_BUILD_DIR:-build-fuzz}"
if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for source in tools/fuzz/*_fuzzer.cpp; do
        names+=("$(basename "$source" _fuzzer.cpp)")
    done
fi
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$dir" --parallel "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}"

mkdir -p "$dir/fuzz-failures" "$dir/fuzz-logs"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen

# Runs one target with the options of the mode after the common ones; the corpus folders last.
launch=()
fuzz()
{
    local name="$1"
    shift
    "${launch[@]}" "$dir/tools/fuzz/fuzz_$name" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$dir/fuzz-failures/$name-" "$@"
}

failed=()
if [ "$mode" = check ]; then
    # Inputs per target, some fifteen seconds each on a busy machine: the script engine's targets
    # run whole programs (each under a time budget) and take far longer per input than the
    # file readers.
    declare -A check_runs=([vbscript]=100 [vbscript_builtins]=600)
    seed="${FUZZ_SEED:-1}"
    # The same addresses in every run: the engine's tables keyed by address otherwise reach
    # other code from run to run, and the fuzzer follows it elsewhere.
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        launch=(setarch "$(uname -m)" -R)
    fi
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    for name in "${names[@]}"; do
        seeds="tools/fuzz/corpus/$name"
        [ -d "$seeds" ] || seeds=""
        rm -rf "${scratch:?}/$name"
        mkdir "$scratch/$name"
        runs="${FUZZ_RUNS:-${check_runs[$name]:-10000}}"
        echo "== fuzz_$name: $runs runs from seed $seed"
        # New inputs go into the first folder: the scratch one, never the committed seeds. No
        # reloading of that folder by the clock, which would make two runs differ.
        fuzz "$name" -seed="$seed" -runs="$runs" -reload=0 "$scratch/$name" ${seeds:+"$seeds"} || failed+=("$name")
    done
else
    seconds="${FUZZ_SECONDS:-600}"
    parallel="${FUZZ_PARALLEL:-1}"
    declare -A target_of
    running=0
    # Waits for one target to end and notes it when it failed.
    collect()
    {
        local pid status=0
        wait -n -p pid || status=$?
        [ "$status" -eq 0 ] || failed+=("${target_of[$pid]}")
        running=$((running - 1))
    }
    for name in "${names[@]}"; do
        while [ "$running" -ge "$parallel" ]; do collect; done
        corpus="$dir/fuzz-corpus/$name"
        seeds="tools/fuzz/corpus/$name"
        mkdir -p "$corpus"
        [ -d "$seeds" ] || seeds=""
        echo "== fuzz_$name for ${seconds}s, log in $dir/fuzz-logs/$name.log"
        fuzz "$name" -max_total_time="$seconds" "$corpus" ${seeds:+"$seeds"} >"$dir/fuzz-logs/$name.log" 2>&1 &
        target_of[$!]="$name"
        running=$((running + 1))
    done
    while [ "$running" -gt 0 ]; do collect; done
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing failed: ${failed[*]} (inputs in $dir/fuzz-failures)" >&2
    exit 1
fi
echo "fuzzing passed: ${names[*]}"
