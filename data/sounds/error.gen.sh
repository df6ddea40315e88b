#!/bin/sh
# Something not allowed: two low, muffled notes falling.
set -eu
out=$1
mkdir -p "$out/Sounds"
sox -q -n -r 44100 -c 1 -p \
    synth 0.14 sawtooth %-14 fade 0.005 0.14 0.03 : \
    synth 0.26 sawtooth %-18 fade 0.005 0.26 0.2 |
    sox -q - -b 16 "$out/Sounds/error.wav" lowpass 900 gain -n -6
