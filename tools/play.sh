#!/usr/bin/env bash
# Installs what is needed, builds the release preset and starts the game.
# Extra arguments go to the game, e.g. tools/play.sh --seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target rolvex
if [ "$#" -eq 0 ]; then set -- --headless --frames 3600; fi
exec build/release/src/rolvex "$@"
