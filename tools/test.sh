#!/usr/bin/env bash
# Installs what is needed, builds the release preset and runs every test, then the
# browser build's.
set -euo pipefail
case "${1:-}" in
  -h | --help)
    echo "Usage: tools/test.sh"
    echo "Installs the packages, builds the release preset, runs ctest, then the browser build's checks."
    exit 0 ;;
  "") ;;
  *) echo "test.sh: takes no arguments (see --help)" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
tools/install-deps.sh --web
# The browser's libraries build mostly on one core (their configure checks run one after
# another), so they build beside the native build and its tests.
mkdir -p build
tools/web-deps.sh > build/web-deps.log 2>&1 &
web_deps=$!
trap 'kill "$web_deps" 2>/dev/null || true' EXIT
cmake --preset release
cmake --build --preset release -j "$(nproc)"
ctest --preset release
if ! wait "$web_deps"; then
  tail -n 20 build/web-deps.log
  echo "tools/web-deps.sh failed; its log: build/web-deps.log" >&2
  exit 1
fi
trap - EXIT
cat build/web-deps.log
# The browser build: its tests under node, the same seed as here, a player's session in chromium.
tools/web_test.sh
