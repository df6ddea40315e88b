#!/bin/sh
# Installs the Debian packages the game, its data build and its tests need, when any is missing.
set -eu
packages="cmake ninja-build g++ pkg-config zip unzip
libogre-1.12-dev ogre-1.12-tools libfreetype-dev libois-dev libopenal-dev libvorbis-dev libtinyxml-dev libboost-dev libx11-dev libxrandr-dev
libxfixes-dev libxext-dev libgl1-mesa-dri xvfb xauth xdotool sox librsvg2-bin fonts-dejavu-core
libgtest-dev libgmock-dev libbenchmark-dev"

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO=sudo
fi
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
