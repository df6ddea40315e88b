#!/bin/sh
# Runs a command on a private virtual display of 1280 x 1024 x 24: Xvfb picks a free display number,
# and the display goes when the command ends. The command's exit status is the script's.
#   sh tools/with_display.sh COMMAND [ARG...]
set -eu
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$number"' EXIT
tries=0
while [ ! -s "$number" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
        echo "with_display: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
DISPLAY=:$(head -n 1 "$number")
export DISPLAY
"$@"
