#!/usr/bin/env bash
# Writes the README's pictures into docs/: every screen of the layout and the
# phone's own screens at a phone's two sizes, the game itself (a run, the menu
# over the drum) and the hero shop over it with each hero.
# Usage: tools/screenshots.sh [path/to/rolvex]
set -euo pipefail
case "${1:-}" in
  -h | --help) echo "Usage: tools/screenshots.sh [path/to/rolvex]"; echo "Writes the README's pictures into docs/."; exit 0 ;;
esac
cd "$(dirname "$0")/.."
game=${1:-build/release/src/rolvex}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mkdir -p docs/screens
for screen in PanelMainMenu PanelGame PanelGameOver PanelPause PanelSettings PanelShop PanelRateUs Splash; do
  for window in 540x960 1080x1920; do
    "$game" --ui-test="$screen" --window "$window" --frames 30 --fixed-step 0.0166667 --data-dir "$work/data" \
      --screenshot "docs/screens/$screen-$window.png" >/dev/null 2>&1
  done
done
# The phone's own screens: the exit question and the game service's lists, with made-up rows.
for screen in ExitDialog Leaderboard Achievements; do
  for window in 540x960 1080x1920; do
    "$game" --ui-test="$screen" --window "$window" --frames 30 --fixed-step 0.0166667 --data-dir "$work/data" \
      --screenshot "docs/screens/$screen-$window.png" >/dev/null 2>&1
  done
done
# The run: the bot well into it, in the desert; the menu once the services have started.
"$game" --frames 900 --fixed-step 0.0166667 --autoplay --seed 3 --ambient 1 --data-dir "$work/run" \
  --screenshot docs/screenshot.png >/dev/null 2>&1
"$game" --frames 420 --fixed-step 0.0166667 --seed 3 --data-dir "$work/menu" \
  --services tools/worlds/screenshots.json --screenshot docs/screens/menu-over-the-game.png >/dev/null 2>&1
# The daily reward on the menu: available on a first start, then counting down a day after a claim.
cat >"$work/claimed.json" <<'JSON'
{"HighestScore":120,"Gems":30,"CurrentHero":0,"AudioMuted":false,"BoughtHeroes":[true,false,false,false,false],
 "DailyGemsCurrentTier":1,"DailyGemsLastClaimDate":134425892960000000}
JSON
"$game" save import "$work/claimed.json" --data-dir "$work/waiting" >/dev/null
for window in 540x960 1080x1920; do
  "$game" --frames 420 --fixed-step 0.0166667 --seed 3 --window "$window" --data-dir "$work/available-$window" \
    --clock 2026-12-25T08:00:00Z --services tools/worlds/screenshots.json \
    --screenshot "docs/screens/daily-available-$window.png" >/dev/null 2>&1
  "$game" --frames 420 --fixed-step 0.0166667 --seed 3 --window "$window" --data-dir "$work/waiting" \
    --clock 2026-12-25T08:00:00Z --services tools/worlds/screenshots.json \
    --screenshot "docs/screens/daily-waiting-$window.png" >/dev/null 2>&1
done
# The shop over the game with each hero, from a record holding 500 gems and the first two heroes:
# those two in use, the third within the balance, the last two beyond it (the price in red). A record
# may only choose a hero it owns, so the others are played with --hero, where the shop opens.
heroes=$(python3 -c 'import json; print(len(json.load(open("assets/game.json"))["charactersShopData"]))')
for ((hero = 0; hero < heroes; hero++)); do
  for window in 540x960 1080x1920; do
    data="$work/shop-$hero-$window"
    echo "{\"Gems\": 500, \"CurrentHero\": $((hero < 2 ? hero : 0)), \"BoughtHeroes\": [true, true]}" >"$work/record.json"
    "$game" save import "$work/record.json" --data-dir "$data" >/dev/null
    "$game" --frames 420 --fixed-step 0.0166667 --seed 3 --window "$window" --data-dir "$data" --open-shop --hero "$hero" \
      --services tools/worlds/screenshots.json --screenshot "docs/screens/PanelShop-hero$hero-$window.png" >/dev/null 2>&1
  done
done
ls -l docs/screenshot.png docs/screens
