# The debug panels' font, taken from Debian's fonts-dejavu-core.
set -eu
cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$1/DejaVuSansMono.ttf"
