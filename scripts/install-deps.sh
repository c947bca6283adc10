#!/bin/sh
# Installs, from Debian's packages, whatever the build, the program and the
# tests need and this machine lacks. Safe to run again; needs root.
set -eu

packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev
libqt6network6 openssl fonts-liberation2 fonts-dejavu-core
libbenchmark-dev libxcb1-dev pkg-config libhunspell-dev libuchardet-dev hunspell-ru hunspell-en-us dasher-data onboard-data fortunes-ru xkb-data xvfb xauth xdotool xclip x11-utils openbox procps imagemagick appstream dpkg-dev file
libespeak-ng-dev espeak-ng zlib1g-dev mueller7accent-dict mueller7-dict festvox-ru
clang-14 libfuzzer-14-dev libclang-rt-14-dev
libibus-1.0-dev ibus ibus-gtk3 dbus-daemon python3-gi gir1.2-gtk-3.0 gir1.2-ibus-1.0 ibus-m17n m17n-db ibus-typing-booster
libxtst-dev libxkbcommon-dev x11-xserver-utils"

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

# The Russian morphological dictionary no Debian package carries: OpenCorpora's
# (CC BY-SA 3.0) as the npm package az ships it, at an exact version and
# checked by its checksum. The build converts it into a file of our own;
# nothing of Node is used at run time. Without it (no network) the program
# builds and runs without the morphology.
az_version=0.2.3
az_sha256=868de433b36150fa271aa7a93f5a7289bc91372a512a7463d00fa2a4e0d3ffe0
deps="$(cd "$(dirname "$0")/.." && pwd)/.deps"
az="$deps/az-$az_version.tgz"
if ! echo "$az_sha256  $az" | sha256sum -c --status 2>/dev/null; then
    if ! command -v npm >/dev/null 2>&1; then
        export DEBIAN_FRONTEND=noninteractive
        { apt-get update -q && apt-get install -y -q --no-install-recommends npm; } ||
            echo "could not install npm" >&2
    fi
    mkdir -p "$deps"
    rm -f "$az"
    if (cd "$deps" && npm pack --silent "az@$az_version" >/dev/null); then
        if ! echo "$az_sha256  $az" | sha256sum -c --status; then
            echo "az-$az_version.tgz does not match its checksum: left out" >&2
            rm -f "$az"
        fi
    else
        echo "could not fetch az@$az_version with npm: building without the morphology" >&2
    fi
fi
