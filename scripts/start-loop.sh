#!/bin/sh
# Starts the program again and again on one X server, each time with a home
# of its own, and waits for its window by process id: how long the window
# takes (median, slowest) and every start where it did not come. Of a start
# without a window within the limit, the threads' stacks go to
# OUTPUT/hang-N.txt before it is killed. Run it while the machine is busy
# (a parallel build) to see starts under load.
#   scripts/start-loop.sh [pellavine] [starts] [seconds] [output-folder]
set -eu
app=$(readlink -f "${1:-build/app/pellavine}")
starts=${2:-200}
limit=${3:-10}
out=$(readlink -m "${4:-/tmp/pellavine-start-loop}")
if [ -z "${PELLAVINE_LOOP_INNER:-}" ]; then
    export PELLAVINE_LOOP_INNER=1
    exec "$(dirname "$0")/run-in-xvfb.sh" -s "-screen 0 1280x1024x24" "$0" "$app" "$starts" "$limit" "$out"
fi
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
times="$out/times.txt"
: >"$times"
hangs=0
i=0
while [ "$i" -lt "$starts" ]; do
    i=$((i + 1))
    home="$out/home"
    rm -rf "$home"
    mkdir -p "$home"
    began=$(date +%s%N)
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
        XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" "$app" >"$out/log-$i.txt" 2>&1 &
    pid=$!
    # Looked for every 20 ms: xdotool's own --sync waits half a second between looks.
    deadline=$((began + limit * 1000000000))
    wid=
    while [ -z "$wid" ] && [ "$(date +%s%N)" -lt "$deadline" ]; do
        wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Pellavine' 2>/dev/null | head -n 1) || true
        [ -n "$wid" ] || sleep 0.02
    done
    if [ -n "$wid" ]; then
        echo $(( ($(date +%s%N) - began) / 1000000 )) >>"$times"
        rm -f "$out/log-$i.txt"
    else
        hangs=$((hangs + 1))
        echo "start $i: no window within $limit s; stacks in $out/hang-$i.txt"
        gdb -batch -p "$pid" -ex 'thread apply all bt' >"$out/hang-$i.txt" 2>&1 || true
    fi
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
shown=$(wc -l <"$times")
if [ "$shown" -gt 0 ]; then
    sort -n "$times" | awk -v n="$shown" '{ t[NR] = $1 } END {
        printf "start-loop: window in %d ms (median), %d ms (slowest) over %d starts\n", t[int((n + 1) / 2)], t[n], n }'
fi
echo "start-loop: $hangs of $starts starts showed no window within $limit s"
[ "$hangs" -eq 0 ]
