#!/bin/sh
# Configures and builds the game, its data and (unless told otherwise) its tests into build/.
#   sh tools/build.sh [CMAKE_OPTION...]          everything the configuration holds
#   VRX_BUILD_TARGET=tessaly sh tools/build.sh   the game and its data alone
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
if [ -n "${VRX_BUILD_TARGET:-}" ]; then
    cmake --build "$top/build" --target "$VRX_BUILD_TARGET"
else
    cmake --build "$top/build"
fi
