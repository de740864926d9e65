#!/usr/bin/env bash
# Installs what is needed, builds the release preset and starts the game in a window.
# Extra arguments go to the game, e.g. tools/play.sh --seed 7
set -euo pipefail
case "${1:-}" in
  -h | --help)
    echo "Usage: tools/play.sh [GAME OPTIONS...]"
    echo "Installs the packages, builds the release preset and plays in a window."
    echo "The game's options: build/release/src/rolvex --help (once built)."
    exit 0 ;;
esac
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target rolvex
# The splash, then the main menu: PLAY starts a run; taps on either half of the screen, the
# arrows or A/D steer; Escape closes the top screen or asks before quitting.
exec build/release/src/rolvex "$@"
