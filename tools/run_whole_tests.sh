#!/bin/sh
# Runs every test binary of the build as one whole process, each case after the other as a player's
# session meets one screen after another: what one case leaves behind, the next one meets. CTest
# runs each case in a process of its own and would not see it. Prints one line per binary (result,
# seconds) and the failing binaries' output into build/whole-tests/; exits non-zero if any failed.
# Usage: tools/run_whole_tests.sh [parallel runs, default 2] [binary name pattern, default all]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-2}
pattern=${2:-*_test}
out="$top/build/whole-tests"
mkdir -p "$out"
rm -f "$out"/*.log "$out"/*.result
export ALSOFT_DRIVERS=null
cd "$top/build"
# The binaries sit in build/tests and read the game's data relative to build/.
ls tests/ | grep -x -- "$(echo "$pattern" | sed 's/\*/.*/g')" | while read -r name; do
    [ -x "tests/$name" ] && [ -f "tests/$name" ] && echo "$name"
done | xargs -P "$jobs" -I{} sh -c '
    start=$(date +%s)
    if nice "./tests/{}" >"$0/{}.log" 2>&1; then result=passed; else result="FAILED (exit $?)"; fi
    echo "{} $result $(( $(date +%s) - start ))s" | tee "$0/{}.result"
' "$out"
failed=$(cat "$out"/*.result | grep -c FAILED || true)
echo "$(ls "$out"/*.result | wc -l) binaries run whole, $failed failed"
[ "$failed" -eq 0 ]
