#!/bin/sh
# A finished building: a soft wooden knock, then two plucked notes rising a fifth.
set -eu
out=$1
mkdir -p "$out/Sounds"
sox -q -n -r 44100 -c 1 -p \
    synth 0.05 pluck %-26 vol 0.8 : \
    synth 0.12 pluck %3 fade 0 0.12 0.04 : \
    synth 0.35 pluck %10 fade 0 0.35 0.25 |
    sox -q - -b 16 "$out/Sounds/build.wav" gain -n -4
