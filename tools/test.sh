#!/bin/sh
# Installs what is missing, builds everything and runs every test.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/install-deps.sh"
sh "$top/tools/build.sh" -DVRX_BUILD_TESTS=ON
cd "$top/build"
# Tests start their own X displays; sound runs through OpenAL's silent backend unless a test says.
export ALSOFT_DRIVERS=null
ctest --output-on-failure -j "$(nproc)"
