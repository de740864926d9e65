#!/usr/bin/env bash
# Runs the loaders' fuzzers that the fuzz preset builds (cmake --preset fuzz &&
# cmake --build --preset fuzz).
#
#   fuzz/run.sh replay [HARNESS...]  every file of fuzz/corpus/<harness>/ once, seeds and regressions
#   fuzz/run.sh fuzz [HARNESS...]    each harness for FUZZ_SECONDS (default 20), one after another
#
# Without names, every harness. FUZZ_BUILD: the folder of the built harnesses
# (default build/fuzz/fuzz). FUZZ_KEEP: a folder that keeps each run's grown
# corpus and log (default: a temporary folder, removed when the run passes).
#
# A fuzz run works on a copy of the corpus in a temporary folder, so the
# repository's corpus never grows by itself. Any crash, leak, sanitizer report,
# failed check, timeout (-timeout=5) or memory blow-up (-rss_limit_mb=2048)
# fails the script with the input's path printed. Once the loader is fixed, copy
# that input by hand to fuzz/corpus/<harness>/regressions/<what-it-shows>: the
# replay then runs it every time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-}
usage="Usage: fuzz/run.sh replay|fuzz [HARNESS...]"
if [ "$mode" = -h ] || [ "$mode" = --help ]; then
  echo "$usage"
  echo "replay: every corpus file once; fuzz: each harness for FUZZ_SECONDS (default 20). Builds: the fuzz preset."
  exit 0
fi
[ "$mode" = replay ] || [ "$mode" = fuzz ] || { echo "$usage" >&2; exit 2; }
shift
build=$(realpath "${FUZZ_BUILD:-build/fuzz/fuzz}")
seconds=${FUZZ_SECONDS:-20}
harnesses=("$@")
if [ "${#harnesses[@]}" -eq 0 ]; then
  for dir in fuzz/corpus/*/; do harnesses+=("$(basename "$dir")"); done
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/rolvex-fuzz.XXXXXX")
keep=${FUZZ_KEEP:-}
failed=0
options=(-timeout=5 -rss_limit_mb=2048 -print_final_stats=1)

for name in "${harnesses[@]}"; do
  program=$build/fuzz_$name
  [ -x "$program" ] || { echo "$name: no harness at $program (build the fuzz preset)" >&2; exit 2; }
  run=$work/$name
  mkdir -p "$run/corpus" "$run/artifacts" "$run/tmp"
  # TMPDIR: a harness that needs files makes them in its own folder under this one.
  if [ "$mode" = replay ]; then
    mapfile -t inputs < <(find "$root/fuzz/corpus/$name" -type f | sort)
    if (cd "$run" && TMPDIR=$run/tmp "$program" "${options[@]}" -artifact_prefix="$run/artifacts/" "${inputs[@]}" \
          >"$run/log" 2>&1); then
      echo "$name: replayed ${#inputs[@]} inputs"
    else
      echo "$name: FAILED on replay; the log: $run/log" >&2
      grep -E "^Running: " "$run/log" | tail -1 | sed 's/^Running: /  input: /' >&2
      failed=1
    fi
    continue
  fi
  cp -r "$root/fuzz/corpus/$name/." "$run/corpus/"
  before=$(find "$run/corpus" -type f | wc -l)
  dict=()
  [ -f "$root/fuzz/dict/$name.dict" ] && dict=(-dict="$root/fuzz/dict/$name.dict")
  if (cd "$run" && TMPDIR=$run/tmp "$program" "${options[@]}" "${dict[@]}" -max_total_time="$seconds" \
        -artifact_prefix="$run/artifacts/" "$run/corpus" >"$run/log" 2>&1); then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$run/log" | tail -1)
  after=$(find "$run/corpus" -type f | wc -l)
  bytes=$(du -sb "$run/corpus" | cut -f1)
  echo "$name: $status, ${runs:-?} runs in ${seconds} s (${speed:-?}/s), corpus $before -> $after files ($bytes bytes)"
  if [ "$status" = FAILED ]; then
    grep -E "ERROR|SUMMARY|fuzz check failed|runtime error" "$run/log" | head -5 | sed 's/^/  /' >&2
    for input in "$run"/artifacts/*; do [ -e "$input" ] && echo "  input: $input" >&2; done
    echo "  log: $run/log" >&2
  fi
done

if [ -n "$keep" ]; then
  mkdir -p "$keep" && cp -r "$work/." "$keep/"
fi
if [ "$failed" -eq 0 ]; then
  rm -rf "$work"
else
  echo "fuzzers failed; inputs and logs kept in $work" >&2
fi
exit "$failed"
