#!/bin/sh
# Installs the Debian packages the build, the program and the tests need.
# Safe to run again: packages already present are skipped, and nothing is
# fetched when everything is installed.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
clang libclang-rt-14-dev
libgtest-dev libgmock-dev libbenchmark-dev
libsdl2-dev libsdl2-mixer-dev libx11-dev libvorbis-dev libepoxy-dev
glslang-dev spirv-tools libspirv-cross-c-shared-dev spirv-cross
libdevil-dev libtinyxml2-dev libutfcpp-dev
xvfb xauth xdotool libgl1-mesa-dri
python3 python3-cairo python3-pil python3-numpy fonts-dejavu-core vorbis-tools
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
