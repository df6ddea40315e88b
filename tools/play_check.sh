#!/bin/sh
# Runs the play command (tools/play.sh) as a new player would, on a fresh per-user folder and a
# virtual display, until the game has drawn its first 120 frames; the game then shuts down as on
# a player's exit. Fails when the build, the start or the shutdown fails.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
log="$home/Sorvane/TessalyBloom/vrx.log"
status=0
env -u DISPLAY XDG_DATA_HOME="$home" VRX_STOP_AFTER_FRAMES=120 ALSOFT_DRIVERS=null \
    timeout 3600 sh "$top/tools/play.sh" || status=$?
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
