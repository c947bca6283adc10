#!/bin/sh
# The on-screen keys typing into the window in front, with the real
# components: on an X display of its own (Xvfb -displayfd) under openbox, a
# GTK 3 entry has the keyboard and Pellavine, with Type into Other Windows
# on, never takes it: clicks on its keys П р и в е т put "привет" in the
# entry, its Backspace takes a letter, a word from its suggestion strip
# finishes the word begun, Pellavine's own text stays as it was, and the
# keyboard's mapping is the same as before once typing pauses and once
# the program has ended on SIGTERM with a key still lent.
#   run-typeinto-e2e.sh <pellavine> <tst_keytable> <output-folder>
set -eu
here=$(dirname "$(readlink -f "$0")")
app=$(readlink -f "$1")
keytable_test=$(readlink -f "$2")
out=$(readlink -m "$3")

if [ -z "${PELLAVINE_TYPEINTO_E2E_INNER:-}" ]; then
    rm -rf "$out"
    mkdir -p "$out"
    # A display number the X server picks itself: others run Xvfb too.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    tries=200
    while [ ! -s "$out/display" ]; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] && kill -0 "$xvfb" 2>/dev/null || { echo "typeinto e2e: Xvfb did not start" >&2; exit 1; }
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$out/display")"
    export PELLAVINE_TYPEINTO_E2E_INNER=1
    status=0
    "$0" "$@" || status=$?
    exit "$status"
fi

export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" XDG_STATE_HOME="$out/state"
# What is made from the packages: the suites' (ctest), else a folder of its own.
export XDG_CACHE_HOME="${XDG_CACHE_HOME:-$out/cache}"
# The entry types what the keys say, through no input method.
unset GTK_IM_MODULE QT_IM_MODULE XMODIFIERS

fail() {
    echo "typeinto e2e: $*" >&2
    import -window root "$out/failure.png" 2>/dev/null || true
    [ -f "$out/gtk/text.txt" ] && echo "  the entry holds: $(cat "$out/gtk/text.txt")" >&2
    exit 1
}
# Runs the command until it succeeds, every 50 ms for up to SECONDS: every
# wait is for something to be so, never for a fixed time.
wait_until() {
    tries=$(($1 * 20))
    shift
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}
entry_is() {
    [ -f "$out/gtk/text.txt" ] && [ "$(cat "$out/gtk/text.txt")" = "$1" ]
}
keymap() {
    xmodmap -pke
}
keymap_as_before() {
    keymap >"$out/keymap-now.txt" && cmp -s "$out/keymap-before.txt" "$out/keymap-now.txt"
}

openbox >"$out/openbox.log" 2>&1 &
wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || fail "openbox did not start"
keymap >"$out/keymap-before.txt"
"$keytable_test" --dump-keys >"$out/keys.txt" || fail "cannot read the key table"

# Pellavine as it was left: Type into Other Windows and Word Suggestions
# on, a text of its own in its text area.
mkdir -p "$XDG_STATE_HOME/Pellavine"
printf 'typeIntoOtherWindows=on\nwordSuggestions=on\n' >"$XDG_STATE_HOME/Pellavine/state"
printf 'основа' >"$out/own.txt"
"$app" "$out/own.txt" &
pid=$!
wid=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Pellavine 3\.0$' | head -n 1)
[ -n "$wid" ] || fail "no Pellavine window"
xprop -id "$wid" WM_HINTS | grep -q 'accepts input or input focus: False' \
    || fail "the window asks for the keyboard: $(xprop -id "$wid" WM_HINTS)"
xdotool windowmove --sync "$wid" 0 300
at_300() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$Y" -ge 300 ]
}
wait_until 10 at_300 || fail "the window did not move out of the entry's way"

mkdir -p "$out/gtk"
/usr/bin/python3 "$here/../ibus/gtk-client.py" "$out/gtk" 2>"$out/gtk.log" &
gtk=$!
trap 'kill "$pid" "$gtk" 2>/dev/null || true' EXIT
wait_until 20 test -f "$out/gtk/ready" || fail "the GTK client did not start"
gwid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Pellavine IBus test \(GTK\)$' | head -n 1)
[ -n "$gwid" ] || fail "no GTK window"
xdotool windowmove --sync "$gwid" 0 0
# The entry gets the keyboard from a click, as a user gives it.
entry_has_focus() {
    [ "$(xdotool getwindowfocus)" = "$gwid" ]
}
xdotool mousemove --window "$gwid" 40 15 click 1
wait_until 10 entry_has_focus || fail "the GTK entry did not take the keyboard"

eval "$(xdotool getwindowgeometry --shell "$wid")"
# The strip stands above the keys, which keep their place from the bottom.
menubar=$((HEIGHT - 380 - 56))
key() {
    place=$(awk -v name="$1" '$1 == name { print $2, $3, $4, $5 }' "$out/keys.txt")
    [ -n "$place" ] || fail "no key $1 in the key table"
    set -- $place
    xdotool mousemove --window "$wid" $(($1 + $3 / 2)) $((menubar + 56 + $2 + $4 / 2)) click 1
}
letter() {
    name=$(awk -v l="$1" '$6 == l { print $1 }' "$out/keys.txt")
    [ -n "$name" ] || fail "no key for $1"
    key "$name"
}

for l in п р и в е т; do letter "$l"; done
wait_until 10 entry_is 'привет' || fail "the keys П р и в е т did not type привет into the entry"
entry_has_focus || fail "the GTK entry lost the keyboard to Pellavine's keys"
import -window root "$out/typed.png"

key Backspace
wait_until 10 entry_is 'приве' || fail "Backspace did not take a letter in the entry"

# The strip's first word, once the counts are in, finishes the word begun.
word_taken() {
    text=$(cat "$out/gtk/text.txt")
    [ "$text" != 'приве' ] && echo "$text" | grep -qx 'приве[^ ]* '
}
taken=""
for attempt in $(seq 1 40); do
    xdotool mousemove --window "$wid" $((16 + 724 / 10)) $((menubar + 136 + 12)) click 1
    if wait_until 1 word_taken; then
        taken=yes
        break
    fi
done
[ -n "$taken" ] || fail "no word from the strip arrived after приве"
import -window root "$out/suggestion.png"

# The keys gave the keyboard's mapping back once typing paused.
wait_until 10 keymap_as_before || fail "the keymap differs after typing: $(diff "$out/keymap-before.txt" "$out/keymap-now.txt" | head -n 6)"

# Pellavine's own text is as it was: Copy All copies it.
key Button23 # Copy All
own_text() {
    [ "$(timeout 5 xclip -o -selection clipboard)" = 'основа' ]
}
wait_until 10 own_text || fail "Pellavine's own text changed: $(timeout 5 xclip -o -selection clipboard | head -c 200)"

# Ended while a key is lent: it is given back all the same.
before=$(cat "$out/gtk/text.txt")
letter ж
wait_until 10 entry_is "${before}ж" || fail "ж did not arrive"
kill -TERM "$pid"
ended() {
    ! kill -0 "$pid" 2>/dev/null
}
wait_until 20 ended || fail "Pellavine did not end on SIGTERM"
wait "$pid" || fail "Pellavine ended with an error on SIGTERM"
keymap_as_before || fail "the keymap differs after SIGTERM: $(diff "$out/keymap-before.txt" "$out/keymap-now.txt" | head -n 6)"
grep -qx 'typeIntoOtherWindows=on' "$XDG_STATE_HOME/Pellavine/state" || fail "Type into Other Windows was not remembered"
echo "typeinto e2e: passed"
