#!/usr/bin/env bash
# Generates the game's sound clips with sox into assets/sounds/ (44.1 kHz,
# 16-bit, mono). The WAVs are committed; run this again only to change them.
# Durations match the "Duration" of each sound in assets/scene.json.
set -euo pipefail
case "${1:-}" in
    -h | --help) echo "Usage: tools/make_sounds.sh"; echo "Writes the sound clips into assets/sounds/ with sox. Takes no arguments."; exit 0 ;;
    "") ;;
    *) echo "make_sounds.sh: takes no arguments (see --help)" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
out=assets/sounds
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

format=(-r 44100 -b 16 -c 1)

# tone FILE SECONDS WAVE HERTZ RELEASE: one note with a short attack and a fade-out.
tone() {
    sox -R -n "${format[@]}" "$1" synth "$2" "$3" "$4" fade q 0.004 "$2" "$5"
}

# finish OUT PEAK IN...: joins the pieces end to end and sets the peak level (dBFS).
finish() {
    local target=$1 peak=$2
    shift 2
    sox -R "$@" "${format[@]}" "$out/$target" norm "$peak"
}

# Button: a short, bright click.
tone "$work/button.wav" 0.08 sine 1180 0.07
finish button.wav -4 "$work/button.wav"

# Tap: softer and lower than the button, so steering does not tire the ear.
tone "$work/tap.wav" 0.06 triangle 620 0.05
finish tap.wav -4 "$work/tap.wav"

# Gem: a rising two-note chime (E6 then B6).
tone "$work/gem1.wav" 0.07 sine 1318.5 0.05
tone "$work/gem2.wav" 0.11 sine 1975.5 0.10
finish gem.wav -4 "$work/gem1.wav" "$work/gem2.wav"

# Error: two low, dull buzzes, quieter since a square wave sounds loud.
tone "$work/error-beep.wav" 0.09 square 185 0.03
sox -R -n "${format[@]}" "$work/gap.wav" trim 0 0.07
sox -R "$work/error-beep.wav" "$work/error-lowpass.wav" lowpass 600
finish error.wav -8 "$work/error-lowpass.wav" "$work/gap.wav" "$work/error-lowpass.wav"

# Level up: an ascending major arpeggio (C5 E5 G5 C6).
tone "$work/up1.wav" 0.13 triangle 523.25 0.06
tone "$work/up2.wav" 0.13 triangle 659.25 0.06
tone "$work/up3.wav" 0.13 triangle 783.99 0.06
tone "$work/up4.wav" 0.21 triangle 1046.5 0.18
finish levelup.wav -4 "$work/up1.wav" "$work/up2.wav" "$work/up3.wav" "$work/up4.wav"

# Game over: a falling minor line (G4 Eb4 C4), the last note long.
tone "$work/down1.wav" 0.22 triangle 392.0 0.10
tone "$work/down2.wav" 0.22 triangle 311.13 0.10
tone "$work/down3.wav" 0.46 triangle 261.63 0.40
finish gameover.wav -4 "$work/down1.wav" "$work/down2.wav" "$work/down3.wav"

# New best: a bright fanfare, quick G5 C6 E6 then a held G6 over a C6 an octave apart.
tone "$work/best1.wav" 0.09 triangle 783.99 0.04
tone "$work/best2.wav" 0.09 triangle 1046.5 0.04
tone "$work/best3.wav" 0.09 triangle 1318.5 0.04
tone "$work/best-top.wav" 0.5 triangle 1568.0 0.42
tone "$work/best-low.wav" 0.5 sine 1046.5 0.42
sox -R -m "$work/best-top.wav" -v 0.5 "$work/best-low.wav" "$work/best4.wav"
finish newbest.wav -4 "$work/best1.wav" "$work/best2.wav" "$work/best3.wav" "$work/best4.wav"

for clip in button tap gem error levelup gameover newbest; do
    printf '%-9s %s s\n' "$clip" "$(soxi -D "$out/$clip.wav")"
done
