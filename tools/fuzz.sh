#!/bin/sh
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs them, each for the given time:
#   sh tools/fuzz.sh [SECONDS] [TARGET...]      (default: 600 seconds, every target)
# FUZZ_JOBS=N runs N targets at a time (default 1); each takes one core. FUZZ_FLAGS adds libFuzzer
# options (such as -detect_leaks=0 for a leak inside a system library).
# Seeds come from the game's data and fuzz/seeds/; each target keeps what it learns in
# build-fuzz/corpus/TARGET/ and writes the input of any fault it finds to build-fuzz/found/TARGET/,
# where a copy into tests/fuzz_cases/TARGET/ keeps it as a test. Logs: build-fuzz/logs/TARGET.log.
# A target that did not run its whole time cleanly (a status other than 0, libFuzzer not saying it
# finished, or an error report in its log, such as a fault while the target sets up or a leak found
# at exit) is named with its exit status, what ended it, where the input of a fault it found is
# kept, and its report's and log's last lines; the script then ends with a failure.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-fuzz"
seconds=${1:-600}
[ $# -gt 0 ] && shift

command -v clang++ >/dev/null || { echo "fuzzing needs clang (apt-get install clang libclang-rt-dev)" >&2; exit 1; }
flags="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
links="-fsanitize=address,undefined,float-cast-overflow"
# The build runs our own tools (the effect compiler) under the sanitizers too.
export ASAN_OPTIONS=detect_leaks=0
cmake -S "$top" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$links" \
    -DVRX_FUZZ=ON -DVRX_BUILD_TESTS=OFF -DVRX_BUILD_TOOLS=OFF >/dev/null

targets=$(cut -d' ' -f1 "$out/fuzz/fuzz_seeds.txt" | uniq)
[ $# -gt 0 ] && targets="$*"
programs=""
for t in $targets; do programs="$programs fuzz_$t"; done
cmake --build "$out" --target game_data $programs

# OGRE's image codec allocates with malloc what OGRE frees with delete[]: not ours to mend. The
# program's own objects live until it exits, so leaks are looked for per input only.
export ASAN_OPTIONS=alloc_dealloc_mismatch=0
# -detect_leaks=0 also turns off the leak report at exit: with -fork each job ends by exiting, and
# that report would count every job as a crash.
case " ${FUZZ_FLAGS:-} " in *" -detect_leaks=0 "*) ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ;; esac
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ALSOFT_DRIVERS=null
# A run that crashed skips its removal at exit and leaves its temporary folder behind
# (vrx-fuzz-PID-XXXXXX in /dev/shm or /tmp): removed once no process PID runs. A folder without a
# process number in its name is removed once no process holds a file in it open.
sweep() {
    for d in /dev/shm/vrx-fuzz-* /tmp/vrx-fuzz-*; do
        [ -d "$d" ] || continue
        pid=${d##*/vrx-fuzz-}
        pid=${pid%%-*}
        case "$pid" in
        ''|*[!0-9]*) ls -l /proc/[0-9]*/fd 2>/dev/null | grep -qF -- "$d/" && continue ;;
        *) kill -0 "$pid" 2>/dev/null && continue ;;
        esac
        rm -rf "$d" && echo "removed $d, left by a run that ended without cleaning up"
    done
}
sweep

run() {
    t=$1
    seeds="$out/seeds/$t"
    rm -rf "$seeds"
    mkdir -p "$seeds" "$out/corpus/$t" "$out/found/$t" "$out/logs"
    grep "^$t " "$out/fuzz/fuzz_seeds.txt" | while read -r name where pattern; do
        root="$top"
        [ "$where" = staged ] && root="$out/data-stage"
        case "$pattern" in
        *'*'*) folder="$root/${pattern%%\**}"; ending="${pattern#*\*}"
               [ -d "$folder" ] && find "$folder" -type f -name "*$ending" ;;
        *) [ -f "$root/$pattern" ] && echo "$root/$pattern" ;;
        esac || true
    done | while read -r file; do
        cp "$file" "$seeds/$(echo "$file" | md5sum | cut -c1-12)-$(basename "$file")"
    done
    dict=""
    [ -f "$top/fuzz/dicts/$t.dict" ] && dict="-dict=$top/fuzz/dicts/$t.dict"
    echo "fuzzing $t for $seconds s ($(ls "$seeds" | wc -l) seeds)"
    fuzz_run_target "$t" "$out/fuzz/fuzz_$t" "$out/logs/$t.log" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$out/found/$t/" $dict ${FUZZ_FLAGS:-} \
        "$out/corpus/$t" "$seeds"
    echo "$t: $(grep -E "^#[0-9]+.*(DONE|cov:)" "$out/logs/$t.log" | tail -1)"
    sweep
}

# The targets whose run did not go its whole time cleanly; the script then ends with a failure.
. "$top/tools/fuzz_outcome.sh"
mkdir -p "$out/logs"
fuzz_tally_start "$out/logs/unfinished"

jobs=${FUZZ_JOBS:-1}
running=0
for t in $targets; do
    run "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait
fuzz_tally
