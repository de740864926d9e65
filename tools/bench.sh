#!/usr/bin/env bash
# Every figure of the README's performance section in one run, as one compact
# table: one figure a line, the same lines in the same order every time, so the
# output of two checkouts compares side by side (diff -y a.txt b.txt).
# Builds with the release preset first; runs pinned to two cores, offscreen and
# with the dummy sound driver; the browser's figures come from headless chromium.
# Takes about five minutes (more the first time, when the page's libraries are built).
# Usage: tools/bench.sh [soak pieces (default 400000)]
set -euo pipefail
usage() {
    cat <<'EOF'
Usage: tools/bench.sh [SOAK_PIECES]
Builds the release preset and prints every performance figure, one a line, the same
lines in the same order each run (compare two checkouts with diff -y). SOAK_PIECES:
the pieces the soak lays (default 400000). Takes about five minutes.
EOF
}
case "${1:-}" in
    -h | --help) usage; exit 0 ;;
esac
[ $# -le 1 ] && [[ ${1:-400000} =~ ^[0-9]+$ ]] || { usage >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
pieces=${1:-400000}
rounds=15  # start-up runs of each program, interleaved
quits=7

cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target rolvex rolvex_frame_bench rolvex_render_bench rolvex_minimal_gl rolvex_soak \
    >/dev/null
bin=$root/build/release
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
pin=(taskset -c 0,1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

row() { printf '%-44s %s\n' "$1" "$2"; }
# Median, least and most of the numbers on stdin, with the given number of decimals.
spread() {
    sort -g | awk -v d="$1" '{ v[NR] = $1 } END {
        if (NR == 0) { print "-"; exit }
        printf "%.*f (%.*f-%.*f, n=%d)\n", d, v[int((NR + 1) / 2)], d, v[1], d, v[NR], NR }'
}
# Whole-process seconds of a command, from the shell's own clock.
seconds() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}

echo "# $(git -C "$root" describe --always --dirty) on $(nproc) cores, pinned to 0,1; $(date -u +%F\ %H:%M) UTC"

echo "# frame logic: headless frames of the main scene, median of 5 repetitions; ServicesFrame with the"
echo "# simulated world (ad thread), frames that asked the network (ask_) apart from the rest (quiet_)"
"${pin[@]}" "$bin/bench/rolvex_frame_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json 2>/dev/null >"$work/frame.json"
python3 - "$work/frame.json" <<'EOF'
import json, sys
standard = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
            "threads", "aggregate_name", "aggregate_unit", "iterations", "real_time", "cpu_time", "time_unit",
            "repetition_index", "error_occurred", "error_message"}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    print(f"{'frame ' + name + ' ' + b['time_unit']:<44} {b['real_time']:.2f}")
    for key, value in b.items():
        if key not in standard and isinstance(value, (int, float)):
            print(f"{'frame ' + name + ' ' + key:<44} {value:.4g}")
EOF

echo "# render: fps of each kind of frame, blocks alternating; x flat = game frame / flat-quad frame"
"${pin[@]}" "$bin/bench/rolvex_render_bench" | grep -v '^#'
# The same machine sometimes gives the flat quad's frame to one of llvmpipe's two rasteriser
# threads only, which halves its rate while the longer game frame keeps more of both. Every
# frame drawn by one thread is the even footing that shows which speed the rows above had.
echo "# render, one rasteriser thread (LP_NUM_THREADS=1), the run only"
LP_NUM_THREADS=1 "${pin[@]}" "$bin/bench/rolvex_render_bench" 4 40 run | grep -v '^#' | grep -v '^size' |
    sed 's/^/1 thread /'

echo "# start-up: whole process to its first presented frame and out, ${rounds} runs each, interleaved (ms)"
# One untimed run each first: files and the driver's shader cache warm.
"$bin/bench/rolvex_minimal_gl" >/dev/null 2>&1 || true
"$bin/src/rolvex" --frames 1 --data-dir "$work/data" >/dev/null 2>&1 || true
: >"$work/minimal"; : >"$work/quad"; : >"$work/game"
for _ in $(seq "$rounds"); do
    seconds "${pin[@]}" "$bin/bench/rolvex_minimal_gl" >>"$work/minimal"
    seconds "${pin[@]}" "$bin/bench/rolvex_minimal_gl" --quad >>"$work/quad"
    seconds "${pin[@]}" "$bin/src/rolvex" --frames 1 --data-dir "$work/data" >>"$work/game"
done
ms() { awk '{ printf "%.1f\n", $1 * 1000 }' "$1"; }
row "start-up minimal (clear, swap)" "$(ms "$work/minimal" | spread 1)"
row "start-up minimal + one flat quad" "$(ms "$work/quad" | spread 1)"
row "start-up rolvex --frames 1 (540x960)" "$(ms "$work/game" | spread 1)"
# The ratio of two medians.
ratio() {
    paste <(ms "$1" | sort -g) <(ms "$2" | sort -g) |
        awk '{ a[NR] = $1; b[NR] = $2 } END { printf "%.2f\n", a[int((NR + 1) / 2)] / b[int((NR + 1) / 2)] }'
}
row "start-up rolvex / minimal (medians)" "$(ratio "$work/game" "$work/minimal")"
row "start-up rolvex / minimal + quad (medians)" "$(ratio "$work/game" "$work/quad")"

echo "# quit: SIGTERM to a playing game (540x960, paced) until its process has ended, ${quits} runs (ms)"
: >"$work/quit"
for _ in $(seq "$quits"); do
    "${pin[@]}" "$bin/src/rolvex" --autostart --autoplay --data-dir "$work/data" >/dev/null 2>&1 &
    game=$!
    sleep 1.5
    start=$EPOCHREALTIME
    kill -TERM "$game"
    wait "$game" || true
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>"$work/quit"
done
row "quit rolvex after SIGTERM" "$(spread 1 <"$work/quit")"

echo "# browser: the page in headless chromium (swiftshader), pinned to 0,1, beside the desktop build"
echo "# on the same bot run (seed 3, 250 ms reaction) at 540x960; fps from the game's own frame count"
tools/web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --silent)
"${pin[@]}" node tests/web/bench_page.mjs build/web 7 10
# The desktop's frames per second between its 600th and 1800th frame, so the start-up drops out.
# Its exit line is an info line (shown by itself only with --uncapped).
desktop_fps() {
    local short long
    short=$("${pin[@]}" "$bin/src/rolvex" "$@" --frames 600 --autostart --autoplay --bot-reaction 250 --seed 3 \
            --log-level info --data-dir "$work/fps-a" 2>&1 | sed -n 's/.*desktop: \([0-9]*\) frames in \([0-9.]*\) s.*/\1 \2/p')
    long=$("${pin[@]}" "$bin/src/rolvex" "$@" --frames 1800 --autostart --autoplay --bot-reaction 250 --seed 3 \
           --log-level info --data-dir "$work/fps-b" 2>&1 | sed -n 's/.*desktop: \([0-9]*\) frames in \([0-9.]*\) s.*/\1 \2/p')
    rm -rf "$work/fps-a" "$work/fps-b"
    echo "$short $long" | awk '{ printf "%.1f\n", ($3 - $1) / ($4 - $2) }'
}
row "desktop bot run fps (540x960, paced)" "$(desktop_fps)"
row "desktop bot run fps (540x960, uncapped)" "$(desktop_fps --uncapped)"
for file in rolvex.wasm rolvex.data rolvex.js; do
    row "page download $file KB (gzip -9)" "$(($(stat -c %s "build/web/$file") / 1024)) ($(($(gzip -9 -c "build/web/$file" | wc -c) / 1024)))"
done

echo "# soak: the bot at hero 0, seed 1, until ${pieces} pieces are laid"
"${pin[@]}" "$bin/bench/rolvex_soak" --pieces "$pieces" --hero 0 --seed 1 >"$work/soak"
python3 - "$work/soak" <<'EOF'
import json, sys
lines = open(sys.argv[1]).read().split("\n")
final = json.loads([l for l in lines if l.startswith("{")][-1])
progress = [dict(kv.split("=") for kv in l.split()) for l in lines if l.startswith("pieces=")]
def row(name, value): print(f"{name:<44} {value}")
row("soak pieces / frames / crashes", f"{final['pieces']} / {final['frames']} / {final['crashes']}")
row("soak wall s", final["wall_seconds"])
row("soak rss MiB after warm-up", f"{final['rss_kib_start'] / 1024:.1f}")
# Half way and three quarters of the way: memory should have stopped growing by then.
for share in (2, 3):
    p = next(p for p in progress if int(p["pieces"]) * 4 >= final["pieces"] * share)
    row(f"soak rss MiB at {share}/4 of the pieces", f"{int(p['rss_kib']) / 1024:.1f}")
row("soak rss MiB at the end", f"{final['rss_kib_end'] / 1024:.1f}")
row("soak peak MiB", f"{final['peak_kib'] / 1024:.1f}")
EOF
