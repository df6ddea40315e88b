#!/bin/sh
# The districts' eco ambience: six-second loops of soft noise textures, one pleasant and one gloomy
# per district, played while a level's ecology is good or bad. Written as Ogg Vorbis for streaming.
set -eu
out=$1
mkdir -p "$out/Sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

len=6
# Every slow swell repeats a whole number of times in the loop, so the seam does not show.
swell=0.3333333
slow=0.1666667

# bed NAME NOISE LOWPASS TREMOLO_HZ DEPTH: a noise bed breathing slowly.
bed() {
    sox -q -n -r 44100 -c 1 -b 16 "$tmp/$1.wav" synth "$len" "$2" lowpass "$3" tremolo "$4" "$5" gain -n -12
}

# tone NAME SOX_SYNTH_ARGS...: a quiet held tone or chord across the loop.
tone() {
    name=$1
    shift
    sox -q -n -r 44100 -c 1 -b 16 "$tmp/$name.wav" synth "$len" "$@" remix - tremolo "$slow" 30 gain -n -20
}

# chirps NAME PITCH_HZ: a few short bird calls spread over the loop.
chirps() {
    p=$2
    q=$(awk "BEGIN { print $p * 1.3 }")
    sox -q -n -r 44100 -c 1 -b 16 "$tmp/$1.wav" \
        synth 0.7 sine 0 vol 0 : synth 0.08 sine "$p-$q" fade q 0.01 0.08 0.03 : synth 0.06 sine 0 vol 0 : \
        synth 0.08 sine "$p-$q" fade q 0.01 0.08 0.03 : synth 2.1 sine 0 vol 0 : \
        synth 0.12 sine "$q-$p" fade q 0.01 0.12 0.05 : synth 1.4 sine 0 vol 0 : \
        synth 0.07 sine "$p-$q" fade q 0.01 0.07 0.03 : synth 1.39 sine 0 vol 0 \
        reverb 40 gain -n -22
}

# mix NAME PARTS...: the parts together, gently filtered, the seam smoothed, as Sounds/NAME.ogg.
mix() {
    name=$1
    shift
    files=""
    for part in "$@"; do
        files="$files $tmp/$part.wav"
    done
    # shellcheck disable=SC2086
    sox -q -m $files -C 2 "$out/Sounds/$name.ogg" lowpass 5000 fade 0.03 "$len" 0.03 gain -n -8
}

# Beach: waves rolling in; gloomy with a low murky drone under them.
bed waves brownnoise 900 "$swell" 70
tone shore sine %-9 sine %-5 sine %0
mix good_eco_beach waves shore
bed murk brownnoise 400 "$swell" 60
tone drone sine %-33 sine %-32
mix bad_eco_beach murk drone

# Suburb: a breeze through leaves and birds; gloomy with a traffic rumble and no birds.
bed breeze pinknoise 2500 "$slow" 40
chirps birds 2600
mix good_eco_suburb breeze birds
bed rumble brownnoise 300 "$swell" 30
tone haze sine %-24 sine %-23 sine %-17
mix bad_eco_suburb rumble haze

# Business district: a light bustle with a bright chord; gloomy with a heavy, clashing hum.
bed bustle pinknoise 1800 "$slow" 25
tone glass sine %3 sine %7 sine %10
mix good_eco_business bustle glass
bed crowd brownnoise 600 "$swell" 20
tone clash sine %-20 sine %-19 sine %-14
mix bad_eco_business crowd clash

# Industrial: a steady, soft machine hum; gloomy with the hum beating and grinding.
bed hall pinknoise 1200 "$slow" 20
tone hum sine 110 sine 165 sine 220
mix good_eco_industrial hall hum
bed grind brownnoise 500 "$swell" 50
tone beat sine 110 sine 113 sine 57
mix bad_eco_industrial grind beat
