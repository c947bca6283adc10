#!/bin/sh
# The on-screen keys typing into the window in front, with the real
# components: on an X display of its own under openbox, a GTK 3 entry has
# the keyboard and Pellavine, with Type into Other Windows on, never takes
# it: clicks on its keys П р и в е т put "привет" in the entry, its
# Backspace takes a letter, a word from its suggestion strip finishes the
# word begun, Pellavine's own text stays as it was, and the keyboard's
# mapping is the same as before once typing pauses and once the program
# has ended on SIGTERM with a key still lent. Then hovering and scanning
# with the keyboard's switches (xdotool's key presses, as a switch
# interface sends them): Enter and Space scan "да" into the entry, which
# gets neither key; with scanning off Space types into the entry again and
# resting the pointer on н types н there, the entry keeping the keyboard;
# with scanning on again the switches scan а and the space bar there;
# Save from the row of commands opens a dialog scanned by the switches,
# which gives the keyboard back to the entry once cancelled; with Type
# into Other Windows off Enter and Space arrive and the keymap is as it was.
# Last, with another program holding F5 (Pick) on the root window, F6
# (Step) is taken all the same and steps the scan, F5 reaches that
# program, the entry gets neither, and F6 reaches it once Pellavine has
# ended.
#   run-typeinto-e2e.sh <pellavine> <tst_keytable> <output-folder>
set -eu
here=$(dirname "$(readlink -f "$0")")
app=$(readlink -f "$1")
keytable_test=$(readlink -f "$2")
out=$(readlink -m "$3")

if [ -z "${PELLAVINE_TYPEINTO_E2E_INNER:-}" ]; then
    rm -rf "$out"
    mkdir -p "$out"
    # An X server of its own: others run Xvfb too.
    export PELLAVINE_TYPEINTO_E2E_INNER=1
    exec "$here/../../../scripts/run-in-xvfb.sh" -s "-screen 0 1280x1024x24" "$0" "$@"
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
. "$here/../waiting.sh"
entry_is() {
    [ -f "$out/gtk/text.txt" ] && [ "$(cat "$out/gtk/text.txt")" = "$1" ]
}
keymap() {
    xmodmap -pke
}
keymap_as_before() {
    keymap >"$out/keymap-now.txt" && cmp -s "$out/keymap-before.txt" "$out/keymap-now.txt"
}

# Started once it runs its startup command: it names itself on the root
# window earlier, and a window mapped before it has finished starting may
# never be shown.
openbox --startup "touch '$out/openbox-ready'" >"$out/openbox.log" 2>&1 &
wait_until 10 test -f "$out/openbox-ready" || fail "openbox did not start"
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
/usr/bin/python3 "$here/gtk-entry.py" "$out/gtk" 2>"$out/gtk.log" &
gtk=$!
trap 'kill "$pid" "$gtk" 2>/dev/null || true' EXIT
wait_until 20 test -f "$out/gtk/ready" || fail "the GTK client did not start"
gwid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Pellavine typing test \(GTK\)$' | head -n 1)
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

# Hovering and scanning into the window in front, with two switches on
# the keyboard: Enter steps, Space picks (the settings' own keys).
mkdir -p "$XDG_CONFIG_HOME/Pellavine"
printf '[General]\nscanSwitches=2\nhoverClickMs=400\n' >"$XDG_CONFIG_HOME/Pellavine/pellavine.ini"
printf 'typeIntoOtherWindows=on\nscanKeys=on\nhoverClick=on\n' >"$XDG_STATE_HOME/Pellavine/state"
"$app" &
pid=$!
wid=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Pellavine 3\.0$' | head -n 1)
[ -n "$wid" ] || fail "no Pellavine window for hovering and scanning"
xdotool windowmove --sync "$wid" 0 300
wait_until 10 at_300 || fail "the window did not move out of the entry's way"
# The entry emptied and given the keyboard by a click; the pointer rests
# there, away from Pellavine's keys.
xdotool mousemove --window "$gwid" 40 15 click 1
wait_until 10 entry_has_focus || fail "the GTK entry did not take the keyboard back"
xdotool key --clearmodifiers ctrl+a BackSpace
wait_until 10 entry_is '' || fail "the entry was not emptied"
keys_before=$(wc -l <"$out/gtk/keys.txt")
# The keys the entry was sent since: the switches' must never be there.
keys_since() {
    tail -n +$((keys_before + 1)) "$out/gtk/keys.txt"
}
no_switch_reached_the_entry() {
    ! keys_since | grep -qxE 'space|Return|KP_Enter'
}

. "$here/../scanning.sh"
scan_letter д
wait_until 10 entry_is 'д' || fail "scanning to д with Enter and Space did not type it into the entry"
scan_letter а
wait_until 10 entry_is 'да' || fail "scanning to а did not type да into the entry"
no_switch_reached_the_entry || fail "a switch's key reached the entry: $(keys_since | tr '\n' ' ')"
entry_has_focus || fail "the GTK entry lost the keyboard to scanning"
import -window root "$out/scanned.png"

# Window menu items, opened from the menu bar by a click (File) and the
# arrows; the keys go to the open menu, not to the switches. The window
# grows or shrinks by the row of commands scanning shows.
menu_open() {
    [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt 1 ]
}
menu_closed() {
    [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -eq 1 ]
}
height_is_not() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$HEIGHT" -ne "$1" ]
}
# The menu open now: its place and size (each menu has its own).
open_menu_is() {
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$w" = "$wid" ] || xdotool getwindowgeometry "$w" | tail -n 2
    done
}
menu_other_than() {
    now=$(open_menu_is)
    [ -n "$now" ] && [ "$now" != "$1" ]
}
window_menu() {
    xdotool mousemove --window "$wid" 20 10 click 1
    wait_until 10 menu_open || fail "no menu opened from the menu bar"
    # Each Right waited for: the menu's keyboard grab may come a moment
    # after it shows (a key before it goes to the entry, which keeps it).
    for menu in Edit Window; do
        shown=$(open_menu_is)
        xdotool key Right
        wait_until 10 menu_other_than "$shown" || fail "the $menu menu did not open with Right: $(open_menu_is)"
    done
    xdotool key "$@"
    wait_until 10 menu_closed || fail "the Window menu stayed open after $*"
    xdotool mousemove --window "$gwid" 40 15
}
scanning_switched() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    was=$HEIGHT
    window_menu n
    wait_until 10 height_is_not "$was" || fail "the row of commands did not come or go with scanning"
}
# Scanning off: Space types into the entry again.
scanning_switched
xdotool key space
wait_until 10 entry_is 'да ' || fail "with scanning off, Space did not reach the entry"

# Hover to Click: the pointer rests on н, which is typed there once; the
# entry keeps the keyboard. No strip and no row of commands now: the keys
# stand 380 pixels from the bottom (and stay where they are from the top
# as the row of commands comes back).
eval "$(xdotool getwindowgeometry --shell "$wid")"
menubar=$((HEIGHT - 380 - 56))
letter_at() {
    name=$(awk -v letter="$1" '$6 == letter { print $1 }' "$out/keys.txt")
    set -- $(awk -v name="$name" '$1 == name { print $2, $3, $4, $5 }' "$out/keys.txt")
    echo $(($1 + $3 / 2)) $((menubar + 56 + $2 + $4 / 2))
}
xdotool mousemove --window "$wid" $(letter_at н)
wait_until 10 entry_is 'да н' || fail "resting on н did not type it into the entry"
xdotool mousemove --window "$gwid" 40 15
entry_has_focus || fail "the GTK entry lost the keyboard to hovering"

# Scanning on again: the switches are taken once more and scan а there,
# its Pick held down as a person holds a switch: picked at the press (the
# highlight leaves the key), typed once the switch is let go (while it is
# down the keyboard is Pellavine's, and the letter would come back to it).
scanning_switched
keys_before=$(wc -l <"$out/gtk/keys.txt")
name=$(awk '$6 == "а" { print $1 }' "$out/keys.txt")
scan_onto "$name"
set -- $(awk -v name="$name" '$1 == name { print $2, $3, $4, $5 }' "$out/keys.txt")
around="$(($3 + 12))x$(($4 + 12))+$(($1 - 6))+$((menubar + 56 + $2 - 6))"
key_looks() {
    import -window "$wid" -crop "$around" +repage -depth 8 "rgb:$1"
}
# The key in its frame, the highlight on it now.
key_looks "$out/key-highlighted.rgb"
not_highlighted_now() {
    key_looks "$out/key-now.rgb" && ! cmp -s "$out/key-highlighted.rgb" "$out/key-now.rgb"
}
xdotool keydown space
wait_until 10 not_highlighted_now || fail "the Pick held down on а was not taken while it was held"
xdotool keyup space
wait_until 10 entry_is 'да на' || fail "scanning to а, Pick held down, did not type it once let go"
no_switch_reached_the_entry || fail "a switch's key reached the entry with scanning on again: $(keys_since | tr '\n' ' ')"
# The space bar scanned to types a space there, though Space is a switch:
# the entry gets that one space and no other.
scan_key KeySpace
wait_until 10 entry_is 'да на ' || fail "scanning to the space bar did not type a space into the entry"
[ "$(keys_since | grep -cxE 'space|Return|KP_Enter')" -eq 1 ] ||
    fail "the entry got more than the space bar's space: $(keys_since | tr '\n' ' ')"

# Save from the row of commands under the keys (its last row; Save is its
# fourth key) opens Pellavine's Save dialog, which takes the keyboard and
# is scanned by the switches, Cancel (the safe answer) first. Cancelled,
# it gives the keyboard back to the entry, and the switches scan into it.
rows=$(awk '$1 !~ /^Panel/ && $5 >= 30 { print $3 }' "$out/keys.txt" | sort -u | wc -l)
steps=$((rows + 1))
while [ "$steps" -gt 0 ]; do xdotool key Return; steps=$((steps - 1)); done
xdotool key space Return Return Return space
save_has_focus() {
    [ "$(xdotool getwindowfocus getwindowname)" = 'Save your text or word file' ]
}
wait_until 20 save_has_focus || fail "Save from the row of commands opened no dialog with the keyboard: $(xdotool getwindowfocus getwindowname)"
xdotool key Return space
wait_until 10 entry_has_focus || fail "the entry did not get the keyboard back from the Save dialog cancelled by switches (it is $(xdotool getwindowfocus getwindowname)'s)"
keys_before=$(wc -l <"$out/gtk/keys.txt")
scan_letter д
wait_until 10 entry_is 'да на д' || fail "after the Save dialog, scanning to д did not type it into the entry"
no_switch_reached_the_entry || fail "a switch's key reached the entry after the Save dialog: $(keys_since | tr '\n' ' ')"

# Type into Other Windows off (the last item): Enter and Space arrive,
# the keymap is as before.
window_menu Up Return
entry_has_focus || fail "the GTK entry lost the keyboard as Type into Other Windows went off"
keys_before=$(wc -l <"$out/gtk/keys.txt")
xdotool key Return space
wait_until 10 entry_is 'да на д ' || fail "with Type into Other Windows off, Space did not reach the entry"
[ "$(keys_since | tr '\n' ' ')" = 'Return space ' ] ||
    fail "with Type into Other Windows off, the entry did not get Enter and Space: $(keys_since | tr '\n' ' ')"
wait_until 10 keymap_as_before || fail "the keymap differs after hovering and scanning: $(diff "$out/keymap-before.txt" "$out/keymap-now.txt" | head -n 6)"
grep -qx 'typeIntoOtherWindows=off' "$XDG_STATE_HOME/Pellavine/state" || fail "Type into Other Windows was not turned off"
kill -TERM "$pid"
wait_until 20 ended || fail "Pellavine did not end on SIGTERM after scanning"
wait "$pid" || fail "Pellavine ended with an error on SIGTERM after scanning"

# Another program holds F5 (a desktop's shortcut), the settings name it
# Pick and F6 Step: F6 is taken all the same and steps the scan, F5 stays
# that program's (the bar says so), the entry gets neither; once
# Pellavine has ended, F6 reaches the entry.
mkdir -p "$out/grabber"
/usr/bin/python3 "$here/key-grabber.py" F5 "$out/grabber" 2>"$out/grabber.log" &
grabber=$!
trap 'kill "$pid" "$gtk" "$grabber" 2>/dev/null || true' EXIT
wait_until 10 test -f "$out/grabber/ready" || fail "the program holding F5 did not start: $(cat "$out/grabber.log")"
printf '[General]\nscanSwitches=2\nscanPickKey=F5\nscanStepKey=F6\n' >"$XDG_CONFIG_HOME/Pellavine/pellavine.ini"
printf 'typeIntoOtherWindows=on\nscanKeys=on\n' >"$XDG_STATE_HOME/Pellavine/state"
"$app" &
pid=$!
# Searched again where a search fails (a window of the last run going
# while xdotool walks the tree ends it with BadWindow).
pellavine_shown() {
    wid=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Pellavine 3\.0$' 2>/dev/null | head -n 1)
    [ -n "$wid" ]
}
wait_until 30 pellavine_shown || fail "no Pellavine window with F5 held by another program"
pellavine_shown
xdotool windowmove --sync "$wid" 0 300
wait_until 10 at_300 || fail "the window did not move out of the entry's way"
xdotool mousemove --window "$gwid" 40 15 click 1
wait_until 10 entry_has_focus || fail "the GTK entry did not take the keyboard with F5 held elsewhere"
keys_before=$(wc -l <"$out/gtk/keys.txt")
window_looks() {
    import -window "$wid" -depth 8 "rgb:$1"
}
# The window as it stays (the bar's notice shown), then as Step leaves it.
window_settled() {
    window_looks "$out/window-1.rgb" && sleep 0.2 && window_looks "$out/window-2.rgb" &&
        cmp -s "$out/window-1.rgb" "$out/window-2.rgb"
}
window_changed() {
    window_looks "$out/window-3.rgb" && ! cmp -s "$out/window-2.rgb" "$out/window-3.rgb"
}
wait_until 10 window_settled || fail "the window did not settle with F5 held elsewhere"
xdotool key F6
wait_until 10 window_changed || fail "F6 (Step) did not step the scan with F5 (Pick) another program's"
xdotool key F5
wait_until 10 test -s "$out/grabber/presses.txt" || fail "F5 did not reach the program that holds it"
[ -z "$(keys_since | grep -xE 'F5|F6')" ] || fail "a switch's key reached the entry: $(keys_since | tr '\n' ' ')"
kill -TERM "$pid"
wait_until 20 ended || fail "Pellavine did not end on SIGTERM with F5 held elsewhere"
wait "$pid" || fail "Pellavine ended with an error on SIGTERM with F5 held elsewhere"
f6_arrived() {
    keys_since | grep -qx F6
}
xdotool key F6
wait_until 10 f6_arrived || fail "F6 did not reach the entry once Pellavine had ended: $(keys_since | tr '\n' ' ')"
echo "typeinto e2e: passed"
