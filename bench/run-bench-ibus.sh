#!/bin/sh
# Runs bench_ibus under a D-Bus session and an ibus-daemon of its own, with
# the build's pellavine-ibus beside Debian's ibus-m17n and
# ibus-typing-booster (set to hunspell-ru's dictionary and ru-translit), and
# homes of its own, so nothing the user has learned or set counts.
#   bench/run-bench-ibus.sh <build-folder> [--limit CHARACTERS] TEXT...
set -eu
build=$(readlink -f "$1")
shift
if [ -z "${PELLAVINE_BENCH_IBUS_INNER:-}" ]; then
    export PELLAVINE_BENCH_IBUS_INNER=1
    exec dbus-run-session -- "$0" "$build" "$@"
fi
home=$(mktemp -d)
trap 'kill "$daemon" 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# The three engines' components and nothing else.
mkdir -p "$home/components" "$XDG_CONFIG_HOME/glib-2.0/settings"
cp "$build/share/ibus/component/pellavine.xml" /usr/share/ibus/component/m17n.xml \
   /usr/share/ibus/component/typing-booster.xml "$home/components/"
export IBUS_COMPONENT_PATH="$home/components"
# typing-booster's settings through GLib's key file, which its own process reads too.
export GSETTINGS_BACKEND=keyfile
cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'KEYS'
[org/freedesktop/ibus/engine/typing-booster]
dictionary='ru_RU'
inputmethod='ru-translit'
KEYS
ibus-daemon --panel=disable --config=disable >"$home/daemon.log" 2>&1 &
daemon=$!
tries=600
until ibus list-engine 2>/dev/null | grep -q typing-booster && ibus list-engine 2>/dev/null | grep -q pellavine:translit; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "ibus-daemon lists no engines" >&2; cat "$home/daemon.log" >&2; exit 1; }
    sleep 0.05
done
"$build/bench/bench_ibus" --engine-binary "$build/ibus/pellavine-ibus" "$@"
