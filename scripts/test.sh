#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build first, then the
# libraries without windows again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# last the fuzz targets of the file readers and the script engine for a fixed number of runs from
# a fixed seed and the committed seeds (scripts/fuzz.sh --random looks for new faults).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
bash scripts/build.sh build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600
bash scripts/build.sh build-sanitize -DVH_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 900
bash scripts/fuzz.sh
