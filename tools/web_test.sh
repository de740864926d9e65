#!/usr/bin/env bash
# The browser build's checks: the project's tests compiled to WebAssembly and run under node,
# a same-seed bot session whose summary must match the native build's byte for byte, and a
# player's session of the page in headless chromium (screenshots in build/web-test/).
# Needs the native release build (tools/test.sh builds it first).
#
# Usage: tools/web_test.sh [--no-unit-tests]
set -euo pipefail
cd "$(dirname "$0")/.."
unit=1
case "${1:-}" in
  --no-unit-tests) unit=0 ;;
  -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "web_test.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac
native=build/release/src/rolvex
[ -x "$native" ] || { echo "web_test.sh: no native build at $native (run tools/test.sh)" >&2; exit 2; }

if [ $unit = 1 ]; then tools/web.sh --tests; else tools/web.sh; fi
out=build/web-test
rm -rf "$out"
mkdir -p "$out"

echo "== the same seed, the same game: the page's build under node against the native one"
session=(--headless --autoplay --bot-reaction 250 --bot-jitter 60 --frames 60000 --seed 3
         --clock 2026-12-25T08:00:00Z --summary)
# From the page's folder: the packed data is found beside the page, as a browser finds it.
(cd build/web && node --no-experimental-fetch rolvex.js --assets /assets --data-dir /tmp/rolvex-web-session \
  "${session[@]}") 2>"$out/summary-web.log" | tail -n 1 > "$out/summary-web.json"
native_data=$(mktemp -d)
trap 'rm -rf "$native_data"' EXIT
"$native" --data-dir "$native_data" --services tools/worlds/main-thread.json "${session[@]}" 2>/dev/null \
  | tail -n 1 > "$out/summary-native.json"
if cmp -s "$out/summary-web.json" "$out/summary-native.json"; then
  echo "same summary: $(cat "$out/summary-web.json")"
else
  echo "the summaries differ:"; echo " web:    $(cat "$out/summary-web.json")"; echo " native: $(cat "$out/summary-native.json")"
  tail -n 5 "$out/summary-web.log"
  exit 1
fi

echo "== the page in chromium, played as a player would"
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/browser_session.mjs build/web "$out"
