#!/bin/sh
# Makes one pack of the game's data from its source folder:
#   build_pack.sh SOURCE_DIR STAGE_DIR OUTPUT
# Files are copied as they are, except:
#   *.svg      drawn to *.png of the same name (rsvg-convert, at the size the picture declares);
#   *.gen.sh   run with the stage folder as its argument, to synthesise what it makes there;
# OUTPUT is a zip of the stage folder.
set -eu
src=$1
stage=$2
out=$3

rm -rf "$stage"
mkdir -p "$stage"
cd "$src"
find . -type f ! -name '*.gen.sh' ! -name '*.svg' ! -name '.*' | while read -r f; do
    mkdir -p "$stage/$(dirname "$f")"
    cp "$f" "$stage/$f"
done
find . -type f -name '*.svg' | while read -r f; do
    mkdir -p "$stage/$(dirname "$f")"
    rsvg-convert -o "$stage/${f%.svg}.png" "$f"
done
find . -type f -name '*.gen.sh' | sort | while read -r f; do
    sh "$f" "$stage"
done

rm -f "$out"
cd "$stage"
# Fixed times and sorted names keep the pack the same from build to build.
find . -exec touch -h -d '2020-01-01 00:00:00' {} +
find . -type f | LC_ALL=C sort | sed 's|^\./||' | zip -q -X -D "$out" -@
