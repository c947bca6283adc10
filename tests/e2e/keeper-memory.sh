#!/bin/sh
# The clipboard keeper keeps one copy of the text, however many pastes of it
# are given up half-way: each requestor that goes away ends its transfer;
# and it serves a text of more than 512 MiB whole.
#   tests/e2e/keeper-memory.sh <pellavine-clipboard-keeper> <abandonpaste>
set -eu
keeper=$(readlink -f "$1")
abandon=$(readlink -f "$2")
if [ -z "${PELLAVINE_E2E_INNER:-}" ]; then
    export PELLAVINE_E2E_INNER=1
    exec "$(dirname "$0")/../../scripts/run-in-xvfb.sh" -s "-screen 0 640x480x24" "$0" "$@"
fi
fail() {
    echo "keeper-memory: $*" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    exit 1
}
# Starts the keeper with BYTES bytes of CHARACTER and waits until it is ready; sets pid.
start_keeper() {
    ready=$(mktemp)
    head -c "$1" /dev/zero | tr '\0' "$2" | "$keeper" >"$ready" &
    pid=$!
    for _ in $(seq 600); do
        grep -q ready "$ready" && break
        sleep 0.1
    done
    grep -q ready "$ready" || fail "the keeper did not start with $1 bytes"
    rm -f "$ready"
}
mb=50
start_keeper $((mb * 1024 * 1024)) a
rss() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$pid/status"; }
before=$(rss)
for round in 1 2 3 4 5 6; do
    [ "$(timeout 20 "$abandon")" = incremental ] || fail "paste $round was not incremental"
done
sleep 0.5
after=$(rss)
echo "keeper-memory: resident $before MiB before, $after MiB after six abandoned pastes of $mb MiB"
kill -0 "$pid" 2>/dev/null || fail "the keeper ended"
printf 'other' | xclip -i -selection clipboard
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ "$after" -le $((before + mb / 2)) ] || fail "the keeper grew from $before to $after MiB"

# A text over 512 MiB is served whole.
big=$((600 * 1024 * 1024))
start_keeper "$big" b
pasted=$(timeout 120 xclip -o -selection clipboard | wc -c)
[ "$pasted" -eq "$big" ] || fail "a paste of $big bytes gave $pasted"
printf 'other' | xclip -i -selection clipboard
echo "keeper-memory: passed"
