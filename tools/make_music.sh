#!/usr/bin/env bash
# Generates the game's music loops with sox into assets/music/ (22.05 kHz mono
# Ogg Vorbis): a calm menu loop, a driving run loop and a layer that plays in
# step with the run loop and rises with the level. The files are committed;
# run this again only to change them.
#
# Every loop is rendered with a tail (notes ringing on, the reverb), and the
# tail is folded back onto the loop's start, so the end runs into the start
# without a click or a gap.
set -euo pipefail
case "${1:-}" in
    -h | --help) echo "Usage: tools/make_music.sh"; echo "Writes the music loops into assets/music/ with sox. Takes no arguments."; exit 0 ;;
    "") ;;
    *) echo "make_music.sh: takes no arguments (see --help)" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
out=assets/music
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
format=(-r "$rate" -b 16 -c 1)
# Mean level of each loop; the effects peak near -4 dBFS, so the music sits well under them.
target_rms=-15

# hz SEMITONES: the frequency that many semitones from A4 (440 Hz).
hz() { awk -v s="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ (s / 12) }'; }

# Notes are made once per set of parameters and reused.
# note DUR ATTACK RELEASE GAIN WAVE HERTZ [EFFECT...]: prints the file of one note.
note() {
    local dur=$1 attack=$2 release=$3 gain=$4 wave=$5 freq=$6
    shift 6
    local key
    key=$(printf '%s_' "$dur" "$attack" "$release" "$gain" "$wave" "$freq" "$@" | tr -c 'A-Za-z0-9_.-' '_')
    local file="$work/n_$key.wav"
    if [[ ! -f $file ]]; then
        sox -R -n "${format[@]}" "$file" synth "$dur" "$wave" "$freq" gain "$gain" "$@" fade q "$attack" "$dur" "$release"
    fi
    echo "$file"
}

# chord DUR ATTACK RELEASE GAIN WAVE SEMITONES...: the notes of a chord on one wave, as one note.
chord() {
    local dur=$1 attack=$2 release=$3 gain=$4 wave=$5
    shift 5
    local key
    key=$(printf '%s_' chord "$dur" "$attack" "$release" "$gain" "$wave" "$@" | tr -c 'A-Za-z0-9_.-' '_')
    local file="$work/c_$key.wav"
    if [[ ! -f $file ]]; then
        local args=() count=0 s
        for s in "$@"; do
            args+=("$wave" "$(hz "$s")")
            count=$((count + 1))
        done
        sox -R -n -r "$rate" -b 16 -c "$count" "$work/chord.wav" synth "$dur" "${args[@]}"
        sox -R "$work/chord.wav" "${format[@]}" "$file" remix - gain "$gain" fade q "$attack" "$dur" "$release"
    fi
    echo "$file"
}

rest() {
    local file="$work/rest_$1.wav"
    [[ -f $file ]] || sox -R -n "${format[@]}" "$file" trim 0 "$1"
    echo "$file"
}

# Drums, each the length of one step.
kick() { note "$1" 0.002 "$(awk -v d="$1" 'BEGIN{print d-0.01}')" "$2" sine 150:42; }
# noise_hit DUR DECAY GAIN FILTER...: a burst of noise, shaped.
noise_hit() {
    local dur=$1 decay=$2 gain=$3
    shift 3
    local key
    key=$(printf '%s_' noise "$dur" "$decay" "$gain" "$@" | tr -c 'A-Za-z0-9_.-' '_')
    local file="$work/h_$key.wav"
    if [[ ! -f $file ]]; then
        sox -R -n "${format[@]}" "$work/noise.wav" synth "$decay" whitenoise gain "$gain" "$@" fade q 0.001 "$decay" "$(awk -v d="$decay" 'BEGIN{print d*0.9}')"
        sox -R "$work/noise.wav" "${format[@]}" "$file" pad 0 "$(awk -v a="$dur" -v b="$decay" 'BEGIN{print a-b}')"
    fi
    echo "$file"
}

# track OUT FILE...: the notes end to end.
track() {
    local target=$1
    shift
    sox -R "$@" "${format[@]}" "$target"
}

# finish OUT SECONDS REVERB TRACK...: mixes the tracks, adds the room, folds the
# tail past SECONDS onto the start and sets the loop's mean level.
finish() {
    local target=$1 length=$2 reverb=$3
    shift 3
    local tracks=()
    # Mixed and reverberated with headroom; the level is set at the end.
    for t in "$@"; do tracks+=(-v 0.5 "$t"); done
    sox -R -m "${tracks[@]}" -r "$rate" -b 32 -c 1 "$work/mix.wav" gain -6 pad 0 3 reverb "$reverb" 50 80
    sox -R "$work/mix.wav" "$work/body.wav" trim 0 "$length"
    sox -R "$work/mix.wav" "$work/tail.wav" trim "$length"
    sox -R -m -v 1 "$work/body.wav" -v 1 "$work/tail.wav" "$work/loop.wav" trim 0 "$length"
    local rms
    rms=$(sox "$work/loop.wav" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}')
    local gain
    gain=$(awk -v t="$target_rms" -v r="$rms" 'BEGIN{printf "%.2f", t-r}')
    sox -R "$work/loop.wav" -C 3 -r "$rate" -c 1 "$target" gain "$gain"
}

# --- Menu: 84 beats a minute, 8 bars of Am7 Fmaj7 Cmaj7 G6, a soft pad, a
# bass that breathes on the bar, a plucked arpeggio and a brushed hat.
beat=$(awk 'BEGIN{print 60/84}')
eighth=$(awk -v b="$beat" 'BEGIN{print b/2}')
bar=$(awk -v b="$beat" 'BEGIN{print b*4}')
half=$(awk -v b="$beat" 'BEGIN{print b*2}')
menu_len=$(awk -v b="$bar" 'BEGIN{print b*8}')

# Chord roots (semitones from A4) and their tones.
menu_roots=(-24 -28 -33 -26)
menu_pads=("-12 -9 -5 -1" "-16 -12 -9 -5" "-9 -5 -2 2" "-14 -10 -7 -3")
menu_arps=("0 3 7 10 12 10 7 3" "-4 0 3 7 8 7 3 0" "3 7 10 14 15 14 10 7" "-2 2 5 9 10 9 5 2")

pad=() bass=() arp=() hat=()
for rep in 1 2; do
    for i in 0 1 2 3; do
        # shellcheck disable=SC2086
        pad+=("$(chord "$bar" 0.6 0.9 -14 triangle ${menu_pads[$i]})")
        root=${menu_roots[$i]}
        bass+=("$(note "$half" 0.03 0.5 -7 sine "$(hz "$root")")")
        bass+=("$(note "$half" 0.03 0.6 -10 sine "$(hz "$((root + 7))")")")
        read -r -a tones <<<"${menu_arps[$i]}"
        for t in "${tones[@]}"; do
            if [[ $rep == 1 && $t == "${tones[0]}" ]]; then
                arp+=("$(note "$eighth" 0.005 0.3 -13 pluck "$(hz "$t")")")
            else
                arp+=("$(note "$eighth" 0.005 0.3 -15 pluck "$(hz "$t")")")
            fi
        done
        for step in 1 2 3 4; do
            hat+=("$(rest "$eighth")")
            hat+=("$(noise_hit "$eighth" 0.05 -30 highpass 7000)")
        done
    done
done
track "$work/menu_pad.wav" "${pad[@]}"
track "$work/menu_bass.wav" "${bass[@]}"
track "$work/menu_arp.wav" "${arp[@]}"
track "$work/menu_hat.wav" "${hat[@]}"
finish "$out/menu.ogg" "$menu_len" 60 "$work/menu_pad.wav" "$work/menu_bass.wav" "$work/menu_arp.wav" "$work/menu_hat.wav"

# --- Run: 128 beats a minute, 8 bars of Am F C G, an eighth-note bass, a
# four-on-the-floor kick, a snare on two and four, off-beat hats and a low pad.
beat=$(awk 'BEGIN{print 60/128}')
eighth=$(awk -v b="$beat" 'BEGIN{print b/2}')
sixteenth=$(awk -v b="$beat" 'BEGIN{print b/4}')
bar=$(awk -v b="$beat" 'BEGIN{print b*4}')
run_len=$(awk -v b="$bar" 'BEGIN{print b*8}')

run_roots=(-24 -28 -33 -26)
run_pads=("-12 -9 -5" "-16 -12 -9" "-9 -5 -2" "-14 -10 -7")
run_leads=("12 7 3 7 12 15 12 7" "8 3 0 3 8 12 8 3" "7 3 -2 3 7 10 7 3" "10 5 2 5 10 14 10 5")

pad=() bass=() kick_t=() snare=() hat=() lead=() hat16=() clap=()
for rep in 1 2; do
    for i in 0 1 2 3; do
        # shellcheck disable=SC2086
        pad+=("$(chord "$bar" 0.15 0.4 -17 sawtooth ${run_pads[$i]})")
        root=${run_roots[$i]}
        for step in 0 1 2 3 4 5 6 7; do
            # The octave bounce on the off-beats drives it along.
            if ((step % 2 == 0)); then
                bass+=("$(note "$eighth" 0.003 0.12 -8 square "$(hz "$root")" lowpass 500)")
            else
                bass+=("$(note "$eighth" 0.003 0.12 -10 square "$(hz "$((root + 12))")" lowpass 700)")
            fi
        done
        for step in 0 1 2 3; do
            kick_t+=("$(kick "$beat" -3)")
            if ((step % 2 == 1)); then
                snare+=("$(noise_hit "$beat" 0.14 -14 bandpass 1800 1.2q)")
            else
                snare+=("$(rest "$beat")")
            fi
            hat+=("$(rest "$eighth")")
            hat+=("$(noise_hit "$eighth" 0.04 -22 highpass 8000)")
        done
        # The layer: sixteenth hats, a clap doubling the snare and a lead line.
        read -r -a tones <<<"${run_leads[$i]}"
        for t in "${tones[@]}"; do
            lead+=("$(note "$eighth" 0.004 0.15 -17 square "$(hz "$t")" lowpass 2200)")
        done
        for step in $(seq 1 16); do
            hat16+=("$(noise_hit "$sixteenth" 0.025 -26 highpass 9000)")
        done
        for step in 0 1 2 3; do
            if ((step % 2 == 1)); then
                clap+=("$(noise_hit "$beat" 0.09 -17 bandpass 1200 0.8q)")
            else
                clap+=("$(rest "$beat")")
            fi
        done
    done
done
track "$work/run_pad.wav" "${pad[@]}"
track "$work/run_bass.wav" "${bass[@]}"
track "$work/run_kick.wav" "${kick_t[@]}"
track "$work/run_snare.wav" "${snare[@]}"
track "$work/run_hat.wav" "${hat[@]}"
track "$work/run_lead.wav" "${lead[@]}"
track "$work/run_hat16.wav" "${hat16[@]}"
track "$work/run_clap.wav" "${clap[@]}"
finish "$out/run.ogg" "$run_len" 25 "$work/run_pad.wav" "$work/run_bass.wav" "$work/run_kick.wav" \
    "$work/run_snare.wav" "$work/run_hat.wav"
finish "$out/run-intense.ogg" "$run_len" 35 "$work/run_lead.wav" "$work/run_hat16.wav" "$work/run_clap.wav"

for clip in menu run run-intense; do
    printf '%-12s %s s, %s bytes, %s\n' "$clip" "$(soxi -D "$out/$clip.ogg")" "$(stat -c %s "$out/$clip.ogg")" \
        "$(sox "$out/$clip.ogg" -n stats 2>&1 | awk '/Pk lev dB|RMS lev dB/ {printf "%s %s dB  ", $1, $4}')"
done
