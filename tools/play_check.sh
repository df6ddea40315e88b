#!/bin/sh
# Runs the play command (tools/play.sh) as a new player would, on a fresh per-user folder and a
# virtual display, until the game has drawn its first 120 frames; the game then shuts down as on
# a player's exit. Fails when the build, the start or the shutdown fails.
#
# The build comes first, with the play command's own steps and a slow machine's hour. The play
# command then finds the game built and only starts it: a game that does not stop by itself after
# its frames fails the check within minutes.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
log="$home/Sorvane/TessalyBloom/vrx.log"
build_limit=${PLAY_CHECK_BUILD_SECONDS:-3600}
run_limit=${PLAY_CHECK_RUN_SECONDS:-300}
status=0
timeout "$build_limit" sh -c '
    sh "$1/tools/install-deps.sh"
    VRX_BUILD_TARGET=tessaly sh "$1/tools/build.sh" -DVRX_BUILD_TESTS=OFF' build "$top" || status=$?
if [ "$status" -ne 0 ]; then
    echo "play check: the build ended with status $status" >&2
    exit 1
fi
env -u DISPLAY XDG_DATA_HOME="$home" VRX_STOP_AFTER_FRAMES=120 ALSOFT_DRIVERS=null \
    timeout -k 30 "$run_limit" sh "$top/tools/play.sh" || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "play check: the game did not stop by itself within $run_limit s of the play command's start" >&2
    [ -f "$log" ] && tail -n 30 "$log" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "play check: the play command ended with status $status" >&2
    [ -f "$log" ] && tail -n 30 "$log" >&2
    exit 1
fi
if ! grep -q "Stopping after 120 drawn frames" "$log" || ! grep -q "Shutdown main loop" "$log"; then
    echo "play check: the game did not draw its first frames and shut down" >&2
    [ -f "$log" ] && tail -n 30 "$log" >&2
    exit 1
fi
echo "play check: the game was built, drew its first 120 frames and shut down"
