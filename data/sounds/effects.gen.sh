#!/bin/sh
# The game's short effects, each a fraction of a second to two seconds: soft plucks, bells and
# chimes in C major, so that any of them sits well over the music.
set -eu
out=$1
mkdir -p "$out/Sounds"

# effect NAME GAIN_DB SOX_SYNTH_CHAIN...: renders the chain (mono, 44.1 kHz), softens its top and
# writes Sounds/NAME.wav normalised to GAIN_DB.
effect() {
    name=$1
    gain=$2
    shift 2
    sox -q -G -n -r 44100 -c 1 -p "$@" |
        sox -q - -b 16 "$out/Sounds/$name.wav" gain -8 lowpass 4500 reverb 20 50 40 gain -n "$gain"
}

# A button under the pointer: a faint, very short high tick.
effect btn_hovered -18 synth 0.04 sine 1760 fade q 0.002 0.04 0.035
# A button pressed: a round wooden click.
effect btn_clicked -10 synth 0.07 pluck %3 fade 0 0.07 0.05

# A building finished or improved: three plucked notes rising (C E G).
effect unit_upgraded -6 \
    synth 0.09 pluck %3 : synth 0.09 pluck %7 : synth 0.4 pluck %10 fade 0 0.4 0.3
# The power goes out: a soft tone sliding down and fading.
effect unit_power_off -8 synth 0.45 sine 520-180 fade q 0.01 0.45 0.35
# The power improved: a warm tone sliding up, then a high bell.
effect power_upgrade -6 \
    synth 0.25 sine 260-520 fade q 0.02 0.25 0.05 : synth 0.35 triangle %15 fade 0.003 0.35 0.3
# The ecology improved: two breathy chimes a fifth apart.
effect eco_upgrade -8 \
    synth 0.18 sine %10 sine %17 remix - fade 0.01 0.18 0.05 : synth 0.4 sine %17 sine %22 remix - fade 0.01 0.4 0.35
# A repair begins: three light taps, like a small hammer on wood.
effect repair_unit -8 \
    synth 0.06 pluck %-14 : synth 0.1 sine 0 vol 0 : synth 0.06 pluck %-14 : synth 0.1 sine 0 vol 0 : \
    synth 0.12 pluck %-10 fade 0 0.12 0.1
# Rent collected: a light coin ring.
effect rent_cycle -10 synth 0.05 triangle %19 fade 0.002 0.05 0.01 : synth 0.25 triangle %24 fade 0.002 0.25 0.22
# A building bought or sold: two quick plucks falling a fourth.
effect buy_sell -8 synth 0.08 pluck %15 : synth 0.22 pluck %10 fade 0 0.22 0.18
# A goal moved on: a short soft bell.
effect game_goal -10 synth 0.35 triangle %12 fade 0.003 0.35 0.32
# The clock passes the gold and the silver time: a bright and a plainer double chime.
effect gold_time -8 synth 0.12 triangle %19 : synth 0.5 triangle %24 fade 0.003 0.5 0.45
effect silver_time -9 synth 0.12 triangle %12 : synth 0.5 triangle %15 fade 0.003 0.5 0.45
# The next page of a briefing: a short rising whoosh of soft noise.
effect brief_page -14 synth 0.2 pinknoise fade q 0.05 0.2 0.12 highpass 800 lowpass 4000
# An award: a little fanfare, C E G and a held high C.
effect fanfare_award -5 \
    synth 0.12 pluck %3 : synth 0.12 pluck %7 : synth 0.12 pluck %10 : synth 0.7 pluck %15 fade 0 0.7 0.5
# The level is over: a calm cadence, G to C, ringing out.
effect finish_level -5 \
    synth 0.3 pluck %-2 pluck %2 pluck %5 remix - : synth 1.2 pluck %3 pluck %7 pluck %10 remix - fade 0 1.2 0.9
# A tutorial tip appears: a gentle two-note call.
effect tutor_arrow -10 synth 0.1 sine %15 fade q 0.005 0.1 0.04 : synth 0.2 sine %19 fade q 0.005 0.2 0.15
