#!/bin/sh
# pellavine-ibus with the real components: on an X display of its own
# (scripts/run-in-xvfb.sh) and a D-Bus session of its own (dbus-run-session),
# ibus-daemon reads the build's component file (IBUS_COMPONENT_PATH) and
# starts the built engine; a panel of the test's own reads the lookup
# table. In a GTK 3 entry (GTK_IM_MODULE=ibus) and a Qt one
# (QT_IM_MODULE=ibus), Latin keys typed by xdotool arrive as Russian text,
# a word is taken from the lookup table with the automatic space and a
# full stop before it, a misspelling is corrected with F7, a word typed in
# the wrong layout is repaired with Pause, and a word typed into a
# password field is never learned while one typed into the entry is.
#   run-ibus-e2e.sh <component-folder> <ibus-qt-client> <output-folder>
set -eu
here=$(dirname "$(readlink -f "$0")")
components=$(readlink -f "$1")
qt_client=$(readlink -f "$2")
out=$(readlink -m "$3")

if [ -z "${PELLAVINE_IBUS_E2E_INNER:-}" ]; then
    rm -rf "$out"
    mkdir -p "$out"
    # An X server of its own: others run Xvfb too.
    export PELLAVINE_IBUS_E2E_INNER=1
    exec "$here/../../../scripts/run-in-xvfb.sh" -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" "$@"
fi

export LC_ALL=C.UTF-8 LANG=C.UTF-8
# Everything the daemon, the engine and the clients keep, in the output.
export XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" XDG_STATE_HOME="$out/state"
# What is made from the packages: the suites' (ctest), else a folder of its own.
export XDG_CACHE_HOME="${XDG_CACHE_HOME:-$out/cache}"
export GSETTINGS_BACKEND=memory
export IBUS_COMPONENT_PATH="$components"
export GTK_IM_MODULE=ibus QT_IM_MODULE=ibus XMODIFIERS=@im=ibus QT_QPA_PLATFORM=xcb
learned="$XDG_DATA_HOME/Pellavine/learned-words.txt"

fail() {
    echo "ibus e2e: $*" >&2
    import -window root "$out/failure.png" 2>/dev/null || true
    for f in "$out"/*/text.txt "$out"/*/password.txt "$out"/panel/lookup.txt; do
        [ -f "$f" ] && echo "  $f: $(cat "$f")" >&2
    done
    exit 1
}
. "$here/../waiting.sh"
has_text() { # FILE TEXT
    [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]
}
has_line_starting() { # FILE PREFIX
    [ -f "$1" ] && grep -q "^$2" "$1"
}
engine_listed() {
    ibus list-engine 2>/dev/null | grep -q 'pellavine:translit'
}
engine_is() {
    [ "$(ibus engine 2>/dev/null)" = "$1" ]
}

ibus-daemon --panel=disable --config=disable --verbose >"$out/daemon.log" 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null || true' EXIT
wait_until 30 engine_listed || fail "ibus-daemon does not list the engines of $components"
mkdir -p "$out/panel"
/usr/bin/python3 "$here/lookup-panel.py" "$out/panel" 2>"$out/panel.log" &
wait_until 20 test -f "$out/panel/panel-ready" || fail "the test's panel did not start"
# Chooses an engine for the focused field: `ibus engine NAME` may say it
# failed while the engine is still starting, so it is asked until IBus
# names that engine.
choose_now() {
    ibus engine "$1" >/dev/null 2>&1 || true
    engine_is "$1"
}
choose() {
    wait_until 20 choose_now "$1"
}

# The number of the first word in the lookup table that starts with PREFIX.
number_of() {
    grep -n "^$1" "$out/panel/lookup.txt" | head -n 1 | cut -d: -f1
}
# Clicks the middle of a field whose place the client wrote.
click_field() { # FOLDER NAME
    set -- $(cat "$1/$2.geometry")
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}

# One client: its folder, then the command that starts it.
run_client() {
    name=$1
    shift
    dir="$out/$name"
    mkdir -p "$dir"
    "$@" "$dir" >"$dir/client.log" 2>&1 &
    client=$!
    wait_until 30 test -f "$dir/ready" || fail "$name: the client did not start"
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$client" | head -n 1)
    [ -n "$wid" ] || fail "$name: no window"
    xdotool windowfocus --sync "$wid"
    click_field "$dir" text
    choose pellavine:translit || fail "$name: the engine cannot be chosen"

    # Latin keys arrive as Russian text; the space goes on as typed.
    xdotool type --delay 30 "privet shhuka "
    wait_until 10 has_text "$dir/text.txt" "привет щука " || fail "$name: transliteration did not arrive"

    # A word from the lookup table, its space in the preedit, a full stop
    # before that space.
    xdotool type --delay 30 "zdravs"
    wait_until 10 has_line_starting "$out/panel/lookup.txt" "здравс" || fail "$name: no suggestion for здравс"
    number=$(number_of "здравс")
    word=$(sed -n "${number}p" "$out/panel/lookup.txt")
    xdotool key "$number"
    wait_until 10 has_text "$dir/text.txt" "привет щука $word" || fail "$name: the suggestion $word was not taken"
    xdotool key period
    wait_until 10 has_text "$dir/text.txt" "привет щука $word." || fail "$name: the full stop did not go before the space"

    # A misspelling before the caret corrected from the lookup table.
    xdotool type --delay 30 "jarkoe sonce "
    wait_until 10 has_text "$dir/text.txt" "привет щука $word. яркое сонце " ||
        fail "$name: the misspelling was not typed"
    xdotool key F7
    wait_until 10 has_line_starting "$out/panel/lookup.txt" "солнце" || fail "$name: no correction of сонце"
    xdotool key "$(number_of "солнце")"
    wait_until 10 has_text "$dir/text.txt" "привет щука $word. яркое солнце " || fail "$name: the correction was not made"

    # A word typed in the wrong layout (ЙЦУКЕН for English), repaired.
    xdotool key Escape
    choose pellavine:jcuken || fail "$name: ЙЦУКЕН cannot be chosen"
    xdotool type --delay 30 "hello"
    wait_until 10 has_text "$dir/text.txt" "привет щука $word. яркое солнце руддщ" || fail "$name: ЙЦУКЕН typing"
    xdotool key Pause
    wait_until 10 has_text "$dir/text.txt" "привет щука $word. яркое солнце hello" || fail "$name: the layout was not repaired"
    choose pellavine:translit || fail "$name: the engine cannot be chosen again"

    # A word learned from the entry, and none from the password field.
    xdotool type --delay 30 " lampochka "
    click_field "$dir" password
    xdotool type --delay 30 "sekretik kotofej "
    wait_until 10 test -s "$dir/password.txt" || fail "$name: nothing reached the password field"
    [ ! -s "$out/panel/lookup.txt" ] || fail "$name: the lookup table showed in the password field"
    # The focus leaving a field keeps the learned words on disk: once the
    # entry's next word is there, the password field's turn has been too.
    click_field "$dir" text
    xdotool key End
    xdotool type --delay 30 "koshka "
    click_field "$dir" password
    wait_until 10 grep -q "кошка" "$learned" || fail "$name: the words typed in the entry were not learned"
    grep -q "лампочка" "$learned" || fail "$name: лампочка was not learned"
    if grep -q -e "секретик" -e "котофей" -e "sekretik" "$learned"; then
        fail "$name: a word typed in the password field was learned"
    fi
    kill "$client"
    wait "$client" 2>/dev/null || true
}

run_client gtk /usr/bin/python3 "$here/gtk-client.py"
rm -f "$learned"
run_client qt "$qt_client"
echo "ibus e2e: GTK and Qt clients typed through pellavine-ibus"
