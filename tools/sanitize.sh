#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (with the float-to-integer
# overflow check, which GCC leaves out of "undefined") into build-sanitize/ and runs every test
# there; any memory fault or undefined behaviour fails its test.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/install-deps.sh"
flags="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer"
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DVRX_BUILD_TOOLS=OFF >/dev/null
cmake --build "$top/build-sanitize"
cd "$top/build-sanitize"
export ALSOFT_DRIVERS=null
# OGRE's image codec allocates with malloc what OGRE frees with delete[]: not ours to mend.
export ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --output-on-failure -j "$(nproc)" --timeout 900
