#!/bin/sh
# The town's music: a gentle 24-second loop in C major at 80 beats a minute, a plucked melody over
# soft sine chords (C Am F G C Am Dm G), written as Ogg Vorbis for streaming.
set -eu
out=$1
mkdir -p "$out/Sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Semitones from A4 (440 Hz), eight eighth-notes a bar; R is a rest.
melody="7 5 3 -2 7 10 7 5
3 7 12 7 3 2 0 R
0 3 8 7 8 12 10 8
5 10 2 5 10 8 7 5
10 7 3 7 10 15 10 7
12 10 7 3 0 3 7 R
5 8 12 8 5 3 5 8
7 5 2 -2 2 5 R R"
chain=""
for n in $melody; do
    [ -n "$chain" ] && chain="$chain :"
    if [ "$n" = R ]; then
        chain="$chain synth 0.375 sine 0 vol 0"
    else
        chain="$chain synth 0.375 pluck %$n fade 0 0.375 0.05"
    fi
done
# shellcheck disable=SC2086
sox -q -n -r 44100 -c 1 -b 16 "$tmp/melody.wav" $chain

chords="-21,-17,-14 -24,-21,-17 -28,-24,-21 -26,-22,-19 -21,-17,-14 -24,-21,-17 -19,-16,-12 -26,-22,-19"
chain=""
for c in $chords; do
    [ -n "$chain" ] && chain="$chain :"
    set -- $(echo "$c" | tr ',' ' ')
    chain="$chain synth 3 sine %$1 sine %$2 sine %$3 tremolo 0.5 20 fade 0.4 3 0.6"
done
# shellcheck disable=SC2086
sox -q -n -r 44100 -c 3 -b 16 "$tmp/pad3.wav" $chain
sox -q "$tmp/pad3.wav" -c 1 "$tmp/pad.wav" remix -

# Melody a little to the right, chords a little to the left; short fades keep the loop seam quiet.
sox -q -M "$tmp/melody.wav" "$tmp/pad.wav" -C 3 "$out/Sounds/music.ogg" \
    remix 1v0.35,2v0.65 1v0.65,2v0.35 lowpass 3500 reverb 35 50 70 fade 0.02 24 0.05 gain -n -3
