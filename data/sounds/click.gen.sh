#!/bin/sh
# A soft click for buttons: a short decaying sine blip.
set -eu
out=$1
mkdir -p "$out/Sounds"
sox -q -n -r 44100 -c 1 -b 16 "$out/Sounds/click.wav" synth 0.06 sine 1200 fade q 0.002 0.06 0.05 vol 0.6
