#!/bin/sh
# Makes one pack of the game's data from its source folder:
#   build_pack.sh SOURCE_DIR STAGE_DIR OUTPUT
# Files are copied as they are, except:
#   *.svg      drawn to *.png of the same name (rsvg-convert, at the size the picture declares);
#   *.gen.sh   run with the stage folder as its argument, to synthesise what it makes there;
# OUTPUT is a zip of the stage folder. Its bytes follow from the sources alone: two builds of one
# commit, by other users, in other folders, at other times, make the same pack.
set -eu
src=$1
stage=$2
out=$3

# Every sox the generators run seeds its noise, plucks and dither the same way and writes the same
# stream serial numbers (its repeatable mode); a sox setting of the user's own is left out. Numbers
# are read and written alike whatever the user's locale, and the times below are the same instant.
export SOX_OPTS=-R
export LC_ALL=C
export TZ=UTC

rm -rf "$stage"
mkdir -p "$stage"
cd "$src"
find . -type f ! -name '*.gen.sh' ! -name '*.svg' ! -name '.*' -exec cp --parents -t "$stage" {} +
find . -type f -name '*.svg' | while read -r f; do
    mkdir -p "$stage/$(dirname "$f")"
    rsvg-convert -o "$stage/${f%.svg}.png" "$f"
done
find . -type f -name '*.gen.sh' | sort | while read -r f; do
    sh "$f" "$stage"
done

rm -f "$out"
cd "$stage"
# The zip keeps each file's time and mode but not its owner (-X): fixed times, fixed modes and
# sorted names keep the pack the same from build to build.
find . -type f -exec chmod 0644 {} +
find . -exec touch -h -d '2020-01-01 00:00:00' {} +
find . -type f | sort | sed 's|^\./||' | zip -q -X -D "$out" -@
