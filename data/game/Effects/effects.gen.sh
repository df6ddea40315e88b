#!/bin/sh
# The particle effects: each readable source here becomes a ".pyro" file with its images inside,
# made by the effect compiler that the build puts on the PATH.
set -eu
out=$1
here=$(dirname "$0")
mkdir -p "$out/Effects"
for src in "$here"/*.pyrosrc; do
    name=$(basename "$src" .pyrosrc)
    pyroc "$src" "$out/Effects/$name.pyro"
done
# The sources were copied along with the other files; the game reads only the compiled effects.
rm -f "$out"/Effects/*.pyrosrc
