#!/bin/sh
# Makes the .deb from a build folder, installs it with apt-get, starts the
# installed program in a virtual X11 display until its window shows, checks
# the installed AppStream file, and removes the package again. Needs root.
#   scripts/check-package.sh <build-folder>
set -eu
if [ "$(id -u)" -ne 0 ]; then
    echo "package check skipped: installing a package needs root"
    exit 77
fi
build=$(readlink -f "${1:-build}")
cd "$build"
rm -f pellavine_*.deb
cpack -G DEB >/dev/null
deb=$(ls pellavine_*.deb)
echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb" >/dev/null

status=0
appstreamcli validate --no-net /usr/share/metainfo/org.pellavine.Pellavine.metainfo.xml || status=1
for size in 16 24 32 48 64 72 96 128; do
    [ -f "/usr/share/icons/hicolor/${size}x$size/apps/pellavine.png" ] || { echo "no ${size}px icon"; status=1; }
done
[ -f /usr/share/applications/org.pellavine.Pellavine.desktop ] || { echo "no desktop entry"; status=1; }

echo "== starting the installed program"
xvfb-run -a sh -c '
    QT_QPA_PLATFORM=xcb /usr/bin/pellavine &
    pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Pellavine 3\.0$" | head -n 1)
    kill "$pid"
    [ -n "$wid" ]
' || { echo "the installed program showed no window"; status=1; }

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q pellavine >/dev/null
[ "$status" -eq 0 ] && echo "package: installs, starts and validates"
exit "$status"
