#!/bin/sh
# Installs, from Debian's packages, whatever the build, the program and the
# tests need and this machine lacks. Safe to run again; needs root.
set -eu

packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev
libqt6network6 openssl fonts-liberation2 fonts-dejavu-core
libbenchmark-dev libxcb1-dev pkg-config libhunspell-dev libuchardet-dev hunspell-ru hunspell-en-us dasher-data onboard-data xkb-data xvfb xauth xdotool xclip x11-utils openbox procps imagemagick appstream dpkg-dev file
libespeak-ng-dev espeak-ng zlib1g-dev mueller7accent-dict mueller7-dict
clang-14 libfuzzer-14-dev libclang-rt-14-dev"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
fi
