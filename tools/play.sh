#!/bin/sh
# Installs what is missing, builds the game and starts it. Only the game and its data are built:
# the tests, the measuring tools and the fuzz targets are the test command's business.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/install-deps.sh"
VRX_BUILD_TARGET=tessaly sh "$top/tools/build.sh" -DVRX_BUILD_TESTS=OFF
cd "$top/build"
if [ -n "${DISPLAY:-}" ]; then
    exec ./tessaly
fi
echo "No display here: the game runs on a virtual one (xvfb-run)."
exec xvfb-run -a -s "-screen 0 1280x1024x24" ./tessaly
