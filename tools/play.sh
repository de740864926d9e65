#!/usr/bin/env bash
# Installs what is needed, builds the release preset and starts the game in a window.
# Extra arguments go to the game, e.g. tools/play.sh --seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target rolvex
# Until the menus exist a run starts at once; arrows or A/D (or a click on either half) steer.
if [ "$#" -eq 0 ]; then set -- --autostart; fi
exec build/release/src/rolvex "$@"
