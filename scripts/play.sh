#!/usr/bin/env bash
# Installs what is missing, builds, and plays the bundled sample game with the runtime: a fresh copy
# of samples/VarnholtKey in build/sample-game/ with `run` beside it under the game's title (`run`
# plays the game of its own folder). samples/ itself is never written.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
game=build/sample-game
rm -rf "$game"
cp -R samples/VarnholtKey "$game"
cp build/apps/run "$game/The Varnholt Key"
exec "$game/The Varnholt Key" "$@"
