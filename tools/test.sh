#!/usr/bin/env bash
# Installs what is needed, builds the release preset and runs every test, then the
# browser build's.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --web
cmake --preset release
cmake --build --preset release -j "$(nproc)"
ctest --preset release
# The browser build: its tests under node, the same seed as here, a player's session in chromium.
tools/web_test.sh
