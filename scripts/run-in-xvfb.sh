#!/bin/sh
# Runs a command in an X server of its own (Xvfb, no TCP, a cookie of its
# own) and ends the server after it. The server picks the display number
# itself (-displayfd), taking the first free one with its lock file, so any
# number of these started at the same moment each get their own; xvfb-run -a
# guesses a number first and two runs can guess the same.
#   scripts/run-in-xvfb.sh [-s "server options"] command [argument...]
set -eu
options="-screen 0 1280x1024x24"
if [ "${1:-}" = -s ]; then
    options=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-s \"server options\"] command [argument...]" >&2; exit 2; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/pellavine-xvfb.XXXXXX")
server=""
end_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$folder"
}
trap end_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie in its file whatever display it names; the
# clients look for their display's, added once the number is known.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$folder/authority"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
mkfifo "$folder/display"
# shellcheck disable=SC2086 # the options are words for the server
Xvfb -displayfd 3 -nolisten tcp -auth "$XAUTHORITY" $options 3>"$folder/display" 2>"$folder/server.log" &
server=$!
# The number comes once the server takes connections; end of file if it failed.
number=""
read -r number <"$folder/display" || true
case "$number" in
'' | *[!0-9]*)
    echo "Xvfb did not start:" >&2
    cat "$folder/server.log" >&2
    exit 1
    ;;
esac
xauth -q -f "$XAUTHORITY" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
export DISPLAY=":$number"

status=0
"$@" || status=$?
exit "$status"
