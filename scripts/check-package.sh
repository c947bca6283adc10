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
scripts=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-build}")
cd "$build"
rm -f pellavine_*.deb
cpack -G DEB >/dev/null
deb=$(ls pellavine_*.deb)
echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb" >/dev/null

status=0
dpkg-deb -f "$deb" Recommends | grep -q 'hunspell-ru' && dpkg-deb -f "$deb" Recommends | grep -q 'hunspell-en-us' ||
    { echo "the package does not recommend the dictionaries"; status=1; }
dpkg-deb -f "$deb" Depends | grep -q 'libhunspell' || { echo "the package does not depend on Hunspell"; status=1; }
appstreamcli validate --no-net /usr/share/metainfo/org.pellavine.Pellavine.metainfo.xml || status=1
for size in 16 24 32 48 64 72 96 128; do
    [ -f "/usr/share/icons/hicolor/${size}x$size/apps/pellavine.png" ] || { echo "no ${size}px icon"; status=1; }
done
[ -f /usr/share/applications/org.pellavine.Pellavine.desktop ] || { echo "no desktop entry"; status=1; }

# The converted dictionary ships with its credit and licence.
if [ -f "$build/share/pellavine/ru.morph" ]; then
    [ -f /usr/share/pellavine/ru.morph ] || { echo "no morphology file"; status=1; }
    grep -q 'CC-BY-SA-3.0' /usr/share/doc/pellavine/copyright || { echo "no licence for the morphology"; status=1; }
fi
if [ -f "$build/share/pellavine/subtitles-ru.txt" ]; then
    [ -f /usr/share/pellavine/subtitles-ru.txt ] || { echo "no subtitles' words"; status=1; }
    grep -q 'CC-BY-SA-4.0' /usr/share/doc/pellavine/copyright || { echo "no licence for the subtitles' words"; status=1; }
fi
# What the build prepared from the counts is installed beside them, readable by every user.
for prepared in "$build"/share/pellavine/*.model "$build"/share/pellavine/*.kinds "$build"/share/pellavine/*.lemmas; do
    [ -f "$prepared" ] || continue
    installed=/usr/share/pellavine/$(basename "$prepared")
    [ -f "$installed" ] && [ "$(stat -c %a "$installed")" = 644 ] || { echo "$installed not installed for every user"; status=1; }
done

[ -x /usr/libexec/pellavine/pellavine-clipboard-keeper ] || { echo "no clipboard keeper"; status=1; }
# The input method: IBus reads its component from /usr/share/ibus/component,
# which must name the installed engine and icon.
[ -x /usr/libexec/pellavine/pellavine-ibus ] || { echo "no IBus engine"; status=1; }
grep -q '<exec>/usr/libexec/pellavine/pellavine-ibus --ibus</exec>' /usr/share/ibus/component/pellavine.xml ||
    { echo "the IBus component does not name the installed engine"; status=1; }
icon=$(sed -n 's:.*<icon>\(.*\)</icon>.*:\1:p' /usr/share/ibus/component/pellavine.xml | head -n 1)
[ -f "$icon" ] || { echo "the IBus engines' icon $icon is not installed"; status=1; }

echo "== starting the installed program"
# It opens a named file; the copied text outlives it through the installed keeper.
printf 'package check' >"$build/package-check.txt"
"$scripts/run-in-xvfb.sh" sh -c '
    home=$(mktemp -d)
    XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data" \
        QT_QPA_PLATFORM=xcb /usr/bin/pellavine "$1" &
    pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Pellavine 3\.0$" | head -n 1)
    [ -n "$wid" ] || { kill "$pid"; echo "the installed program showed no window"; exit 1; }
    sleep 0.5
    xdotool windowfocus --sync "$wid" key --clearmodifiers ctrl+a ctrl+c
    sleep 0.3
    kill "$pid"
    wait "$pid"
    rm -rf "$home"
    [ "$(timeout 10 xclip -o -selection clipboard)" = "package check" ] || { echo "the copied text did not outlive the program"; exit 1; }
' sh "$build/package-check.txt" || status=1

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q pellavine >/dev/null
[ "$status" -eq 0 ] && echo "package: installs, starts and validates"
exit "$status"
