#!/bin/sh
# The music of the main menu, the map and the levels: gentle loops of a plucked melody over soft
# sine chords, written as Ogg Vorbis for streaming.
set -eu
out=$1
mkdir -p "$out/Sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# tune NAME NOTE_SECONDS "MELODY" "CHORDS": the melody in semitones from A4 (R a rest), one note
# per NOTE_SECONDS; the chords as comma-separated triples, each held for eight notes.
tune() {
    name=$1
    step=$2
    melody=$3
    chords=$4
    chain=""
    for n in $melody; do
        [ -n "$chain" ] && chain="$chain :"
        if [ "$n" = R ]; then
            chain="$chain synth $step sine 0 vol 0"
        else
            chain="$chain synth $step pluck %$n fade 0 $step 0.05"
        fi
    done
    # shellcheck disable=SC2086
    sox -q -n -r 44100 -c 1 -b 16 "$tmp/melody.wav" $chain

    bar=$(awk "BEGIN { print $step * 8 }")
    chain=""
    for c in $chords; do
        [ -n "$chain" ] && chain="$chain :"
        set -- $(echo "$c" | tr ',' ' ')
        chain="$chain synth $bar sine %$1 sine %$2 sine %$3 tremolo 0.5 20 fade 0.4 $bar 0.6"
    done
    # shellcheck disable=SC2086
    sox -q -n -r 44100 -c 3 -b 16 "$tmp/pad3.wav" $chain
    sox -q "$tmp/pad3.wav" -c 1 "$tmp/pad.wav" remix -

    length=$(soxi -D "$tmp/melody.wav")
    sox -q -M "$tmp/melody.wav" "$tmp/pad.wav" -C 3 "$out/Sounds/$name.ogg" \
        remix 1v0.4,2v0.6 1v0.6,2v0.4 lowpass 3200 reverb 40 50 80 fade 0.02 "$length" 0.05 gain -n -4
}

# The main menu: slow and warm, in F major (F Dm Bb C).
tune main_menu 0.4 \
    "3 8 12 15 12 8 10 8
5 8 12 17 15 12 10 R
1 5 8 13 12 8 5 3
3 7 10 15 14 10 7 R" \
    "-16,-12,-9 -19,-16,-12 -23,-19,-16 -21,-17,-14"

# The map: lighter and a little quicker, in G major (G Em C D).
tune map 0.3 \
    "10 14 17 22 17 14 10 14
7 10 14 19 17 14 10 R
3 7 10 15 14 10 7 10
5 9 12 17 14 12 9 R" \
    "-14,-10,-7 -17,-14,-10 -21,-17,-14 -19,-15,-12"

# The levels: a 24-second loop in C major at 80 beats a minute (C Am F G C Am Dm G).
tune music 0.375 \
    "7 5 3 -2 7 10 7 5
3 7 12 7 3 2 0 R
0 3 8 7 8 12 10 8
5 10 2 5 10 8 7 5
10 7 3 7 10 15 10 7
12 10 7 3 0 3 7 R
5 8 12 8 5 3 5 8
7 5 2 -2 2 5 R R" \
    "-21,-17,-14 -24,-21,-17 -28,-24,-21 -26,-22,-19 -21,-17,-14 -24,-21,-17 -19,-16,-12 -26,-22,-19"
