#!/bin/sh
# Money in: two bright bell-like notes, the second a fourth higher and ringing out.
set -eu
out=$1
mkdir -p "$out/Sounds"
sox -q -n -r 44100 -c 1 -p \
    synth 0.07 triangle %14 fade 0.003 0.07 0.01 : \
    synth 0.3 triangle %19 fade 0.003 0.3 0.27 |
    sox -q - -b 16 "$out/Sounds/coin.wav" gain -n -6
