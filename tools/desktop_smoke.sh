#!/usr/bin/env bash
# Plays a few seconds of the desktop build without a display or sound device
# and checks the last frame. Usage: desktop_smoke.sh path/to/rolvex [extra options]
set -euo pipefail
usage="Usage: tools/desktop_smoke.sh path/to/rolvex [extra options for the game]"
case "${1:-}" in
  -h | --help) echo "$usage"; echo "Plays 600 frames offscreen with the bot and checks the last frame's pixels."; exit 0 ;;
  "") echo "$usage" >&2; exit 2 ;;
esac
game=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The software GL driver keeps a little memory until exit, which is not ours to free;
# one rasteriser thread keeps thread checking on our own code.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The menu opens once the services have started (the start-up interstitial included), then a run starts.
"$game" --frames 600 --uncapped --autostart --autoplay --seed 3 --fixed-step 0.0166667 --screenshot "$work/shot.png" --data-dir "$work/data" "$@"
python3 "$here/check_screenshot.py" "$work/shot.png"
