#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, page.js, rolvex.js,
# rolvex.wasm, rolvex.data): a static folder any web server can serve. With --serve, serves
# it on 127.0.0.1 for a browser on this machine; --host 0.0.0.0 opens it to the network,
# for a phone on the same one.
#
# Usage: tools/web.sh [--serve [PORT] [--host ADDR]] [--tests]
#   tools/web.sh                               # build
#   tools/web.sh --serve [PORT] [--host ADDR]  # build, then serve (default 127.0.0.1:8080)
#   tools/web.sh --tests                       # build the test programs too, and run them under node
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0 port=8080 host=127.0.0.1 tests=0
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1; if [ "${2:-}" != "" ] && [ "${2#-}" = "$2" ]; then port=$2; shift; fi ;;
    --host) host=${2:?--host needs an address}; shift ;;
    --tests) tests=1 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

tools/install-deps.sh --web
tools/web-deps.sh
# emscripten's optimiser runs on node and needs Debian's node modules; the game links
# against Debian's prebuilt emscripten libraries (its frozen cache).
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE EM_FROZEN_CACHE
cmake --preset web -DROLVEX_BUILD_TESTS=$([ $tests = 1 ] && echo ON || echo OFF) >/dev/null
cmake --build --preset web -j "$(nproc)" $([ $tests = 1 ] || echo --target rolvex)
if [ $tests = 1 ]; then ctest --preset web; fi

page=build/web
echo "the page: $page/ (rolvex.wasm $(du -k $page/rolvex.wasm | cut -f1) KB, rolvex.data $(du -k $page/rolvex.data | cut -f1) KB)"
if [ $serve = 1 ]; then
  echo "serving on http://$host:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind "$host" --directory "$page"
fi
