#!/usr/bin/env bash
# Installs what is missing, builds, and plays the bundled sample game with the runtime.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec build/apps/run "$@"
