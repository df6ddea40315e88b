# The interface's typefaces, taken from Debian's fonts-dejavu-core.
set -eu
mkdir -p "$1/UI/Fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$1/UI/Fonts/DejaVuSans.ttf"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$1/UI/Fonts/DejaVuSans-Bold.ttf"
