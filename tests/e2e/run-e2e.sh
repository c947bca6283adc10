#!/bin/sh
# The built program in a real X11 window (Xvfb, the xcb platform), driven by
# real pointer and key events from xdotool: type with the on-screen keys,
# insert a phrase from the menu by keyboard, save through the real dialog,
# check the file's bytes, keep a screenshot, Copy All and quit with Alt+F4,
# then read the clipboard the program left behind. A second run opens a file
# named on the command line, types Shift+Enter, saves, copies and ends on
# SIGTERM; a UTF-8 file with a stray byte comes back byte for byte; SIGTERM
# ends the program with a question open. Then each physical keyboard mode,
# a misspelt word corrected from the context menu, and texts kept between
# runs (SIGKILL, Alt+F4, SIGTERM, two programs, File > Open over typed text,
# keeping off), a word finished from the suggestions with Ctrl+1 (and a
# noun in the form a number word asks for), stress
# marks and Look Up from the Language menu, a 20 MB text without a line
# break, and hovering and scanning (a click on the menu bar while the left
# button is Pick, Clear All's question answered by switches, Undo after it),
# and under openbox the About box centred and the keys back in the window
# once Look Up closes (Escape, Alt+F4): Ctrl+Shift+K and Ctrl+O at once.
#   tests/e2e/run-e2e.sh <pellavine> <tst_layout> <tst_keytable> <output-folder>
set -eu
here=$(dirname "$(readlink -f "$0")")
app=$(readlink -f "$1")
layout_test=$(readlink -f "$2")
keytable_test=$(readlink -f "$3")
out=$(readlink -m "$4")
rm -rf "$out"
mkdir -p "$out"

if [ -z "${PELLAVINE_E2E_INNER:-}" ]; then
    export PELLAVINE_E2E_INNER=1
    exec "$(dirname "$0")/../../scripts/run-in-xvfb.sh" -s "-screen 0 1280x1024x24" "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
# Settings, remembered modes and data of its own, so nothing the user chose
# changes the run and nothing of it is left in the user's folders.
export XDG_CONFIG_HOME="$out/config" XDG_STATE_HOME="$out/state" XDG_DATA_HOME="$out/data"
# What is made from the packages: the suites' (ctest), else a folder of its own.
export XDG_CACHE_HOME="${XDG_CACHE_HOME:-$out/cache}"
fail() {
    echo "e2e: $*" >&2
    import -window root "$out/failure.png" 2>/dev/null || true
    exit 1
}

. "$here/waiting.sh"
not() {
    ! "$@"
}
# The program's windows on screen (menus and dialogs count).
# The program's windows on screen but its tooltips (one may show under a
# pointer that rests where the last click was).
windows_shown() {
    n=0
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP || n=$((n + 1))
    done
    echo "$n"
}
# Only the main window is on screen (asked anew each time it is waited for).
only_the_window() {
    [ "$(windows_shown)" -eq 1 ]
}
# What is on screen, for a failure's message.
windows_named() {
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        printf '%s (%s); ' "$(xdotool getwindowname "$w" 2>/dev/null)" \
            "$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | sed 's/.*= //')"
    done
}
more_windows_than() {
    [ "$(windows_shown)" -gt "$1" ]
}
# Opens a menu with its access keys ("alt+w"), then waits for it.
open_menu() {
    before=$(windows_shown)
    xdotool key --clearmodifiers "$1"
    wait_until 10 more_windows_than "$before" || fail "no menu opened with $1"
}
# A key inside an open menu: its submenu opens, or the menus close.
menu_key() {
    xdotool key "$1"
}

# Every caption must fit its key with the fonts of a real X11 session too.
"$layout_test" everyCaptionFitsItsKey hasFixedClientAreaAndNoMaximise || fail "window checks failed on xcb"

# Key places as the program's own key table has them: "name left top width height".
"$keytable_test" --dump-keys >"$out/keys.txt" || fail "cannot read the key table"

# Starts the program with the given arguments and waits for its window;
# sets pid and wid.
start_app() {
    what=$1
    shift
    "$app" "$@" &
    pid=$!
    wid=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Pellavine 3\.0$' | head -n 1)
    [ -n "$wid" ] || fail "no window $what"
}
# The window has the keyboard (a window just shown may take it back once).
has_focus() {
    xdotool windowfocus --sync "$wid" && [ "$(xdotool getwindowfocus)" = "$wid" ]
}
focus_app() {
    wait_until 10 has_focus || fail "the window did not take the keyboard"
}

cd "$out"
start_app "at first start"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 757 ] || fail "window is $WIDTH pixels wide, not 757"
menubar=$((HEIGHT - 380))

# Clicks the middle of the key with the given object name.
key() {
    place=$(awk -v name="$1" '$1 == name { print $2, $3, $4, $5 }' "$out/keys.txt")
    [ -n "$place" ] || fail "no key $1 in the key table"
    set -- $place
    xdotool mousemove --window "$wid" $(($1 + $3 / 2)) $((menubar + $2 + $4 / 2)) click 1
}
key ShiftLeft
key Button27  # П
key Button29  # р
key Button35  # и
key Button17  # в
key Button10  # е
key Button40  # т
key KeySpace

# Common Phrases > Greetings and Conversation > Hello, by the access keys.
open_menu alt+c
menu_key g
menu_key h
wait_until 10 only_the_window || fail "the phrase menu stayed open: $(windows_named)"

import -window root "$out/e2e-window.png"

# Saves through the real Save dialog as NAME.txt, in the entry it offers
# (the name it offers is typed over).
save_as() {
    xdotool key --clearmodifiers ctrl+s
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save your text or word file$' | head -n 1)
    [ -n "$dialog" ] || fail "no save dialog"
    xdotool windowfocus --sync "$dialog"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 50 "$1"
    xdotool key Return
    wait_until 10 test -f "$out/$1.txt" || fail "the save dialog wrote no $1.txt"
    wait_until 10 only_the_window || fail "the save dialog stayed open: $(windows_named)"
}
# Compares NAME.txt with BYTES (printf escapes).
file_is() {
    printf "$2" >"$out/$1-expected.txt"
    cmp "$out/$1.txt" "$out/$1-expected.txt" || fail "$1.txt holds: $(od -An -tx1 "$out/$1.txt" | head -n 3)"
}
# Saves a new text as NAME.txt and compares the file with FF FE and TEXT
# (UTF-8, printf escapes) in UTF-16 LE.
save_as_and_compare() {
    save_as "$1"
    { printf '\377\376'; printf "$2" | iconv -f UTF-8 -t UTF-16LE; } >"$out/$1-expected.txt"
    cmp "$out/$1.txt" "$out/$1-expected.txt" || fail "$1.txt holds: $(od -An -tx1 "$out/$1.txt" | head -n 3)"
}
save_as_and_compare e2e 'Привет Здравствуйте'

# Waits for the program to end and checks its exit code.
ended() {
    wait_until 20 not kill -0 "$pid" || { kill "$pid"; fail "still running 20 s after $1"; }
    code=0
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || fail "exit code $code after $1"
}

# The clipboard outlives the program: nothing else here keeps it.
clipboard_is() {
    printf "$1" >"$out/clipboard-expected.txt"
    timeout 10 xclip -o -selection clipboard >"$out/clipboard.txt" || fail "nothing on the clipboard after $2"
    cmp "$out/clipboard.txt" "$out/clipboard-expected.txt" ||
        fail "clipboard after $2: $(od -An -c "$out/clipboard.txt" | head -n 3)"
}
clipboard_holds() {
    timeout 10 xclip -o -selection clipboard >"$out/clipboard.txt" 2>/dev/null &&
        cmp -s "$out/clipboard.txt" "$out/clipboard-expected.txt"
}
# Copy All, and once the clipboard has it, SIGTERM.
copy_all_then_term() {
    printf "$1" >"$out/clipboard-expected.txt"
    key Button23  # Copy All
    wait_until 10 clipboard_holds || fail "Copy All did not give $(od -An -c "$out/clipboard-expected.txt" | head -n 2)"
    kill -TERM "$pid"
}
# A clipboard keeper on this display runs (other runs on the machine have
# keepers of their own).
keeper_runs() {
    for keeper in $(pgrep -f pellavine-clipboard-keeper); do
        tr '\0' '\n' <"/proc/$keeper/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && return 0
    done
    return 1
}
keeper_ends_when_another_program_copies() {
    keeper_runs || fail "no clipboard keeper runs ($1)"
    printf 'other' | xclip -i -selection clipboard
    wait_until 20 not keeper_runs ||
        fail "the clipboard keeper still runs 20 s after another program took the clipboard ($1)"
}
# A kept text holding TEXT is on disk.
kept() {
    grep -rqF "$1" "$XDG_STATE_HOME/Pellavine"
}

# Xvfb has no window manager to hand the focus back after the dialog.
focus_app
key Button47  # Enter
key Button23  # Copy All
xdotool key --clearmodifiers alt+F4
ended "Alt+F4"
clipboard_is 'Привет Здравствуйте\r\n' "Copy All and Alt+F4"
keeper_ends_when_another_program_copies "after Alt+F4"

# Open with: the file named on the command line, as File > Open reads it.
# U+2029 (E2 80 A9) must come back as it went in, not as a line break.
printf '\357\273\277Да\342\200\251\n' >"$out/named.txt"
start_app "for pellavine named.txt" "$out/named.txt"
focus_app
xdotool key --clearmodifiers ctrl+End shift+Return
xdotool type --delay 50 "ok"
# Saved where it came from, as it was read: UTF-8 with its mark, LF breaks.
save_as named-saved
file_is named-saved '\357\273\277Да\342\200\251\n\nok'
focus_app
copy_all_then_term 'Да\342\200\251\r\n\r\nok'
ended "SIGTERM"
clipboard_is 'Да\342\200\251\r\n\r\nok' "Copy All and SIGTERM"
keeper_ends_when_another_program_copies "after SIGTERM"

# A UTF-8 letter with one stray byte (Windows-1251's dash): opened as UTF-8
# with the byte kept, saved unchanged as the same bytes.
printf 'Здравствуйте, Анна!\n\227 Пишу вам.\n' >"$out/stray.txt"
start_app "for a stray byte" "$out/stray.txt"
focus_app
import -window root "$out/stray.png"
save_as stray-saved
cmp "$out/stray.txt" "$out/stray-saved.txt" ||
    fail "the file with a stray byte came back as $(od -An -tx1 "$out/stray-saved.txt" | head -n 2)"
kill -TERM "$pid"
ended "SIGTERM after a stray byte"

# SIGTERM while the Clear All question waits: the program ends all the same.
start_app "for SIGTERM with a question open"
key ClearButton
wait_until 10 more_windows_than 1 || fail "no Clear All question"
kill -TERM "$pid"
ended "SIGTERM with the Clear All question open"

# Russian from the physical keyboard (Xvfb's layout is US): each mode as the
# state file remembers it, typed with xdotool, read back from the clipboard.
type_in_mode() {
    mkdir -p "$XDG_STATE_HOME/Pellavine"
    printf 'physicalKeyboard=%s\n' "$1" >"$XDG_STATE_HOME/Pellavine/state"
    start_app "in mode $1"
    focus_app
    xdotool type --delay 60 "$2"
}
copy_all_and_end() {
    copy_all_then_term "$2"
    ended "SIGTERM in mode $1"
    clipboard_is "$2" "typing in mode $1"
    keeper_ends_when_another_program_copies "mode $1"
}
type_in_mode jcuken "Ghbdtn? vbh!"
copy_all_and_end jcuken 'Привет, мир!'
type_in_mode phonetic-yawert "horo[o"
copy_all_and_end phonetic-yawert 'хорошо'
type_in_mode phonetic-windows "xoro[o"
copy_all_and_end phonetic-windows 'хорошо'
type_in_mode transliteration "Zdravstvujte, shhi i zhizn'"
# Ctrl+Shift+K back to Latin: the indicator left of the up arrow changes.
indicator() {
    import -window "$wid" -crop 36x21+620+$((menubar + 323)) +repage "$out/indicator-$1.png"
}
indicator_changed() {
    indicator en
    [ "$(compare -metric AE "$out/indicator-ru.png" "$out/indicator-en.png" null: 2>&1 || true)" != 0 ]
}
xdotool type --delay 60 "-"  # every key typed before is in once this one is
indicator ru
xdotool key --clearmodifiers BackSpace ctrl+shift+k
wait_until 10 indicator_changed || fail "the indicator did not change with Ctrl+Shift+K"
xdotool type --delay 60 " ok"
copy_all_and_end transliteration 'Здравствуйте, щи и жизнь ok'
rm -f "$XDG_STATE_HOME/Pellavine/state"

# Spelling: switched on from the Window menu, a wrong word typed with the
# on-screen keys, the first suggestion chosen from the right-click menu.
letter() {
    name=$(awk -v letter="$1" '$6 == letter { print $1 }' "$out/keys.txt")
    [ -n "$name" ] || fail "no key for $1"
    key "$name"
}
start_app "for spelling"
focus_app
open_menu alt+w
menu_key c
for l in с а б а к а; do letter "$l"; done
# The word is marked: red under it.
marked() {
    import -window "$wid" -crop 60x8+18+$((menubar + 18)) +repage "$out/mark.png"
    [ "$(convert "$out/mark.png" -fx '(r>0.7 && g<0.3 && b<0.3) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)" -gt 0 ]
}
wait_until 20 marked || fail "сабака was not marked"
xdotool mousemove --window "$wid" 30 $((menubar + 16)) click 3
wait_until 10 more_windows_than 1 || fail "no context menu"
import -window root "$out/spelling.png"
xdotool key Down Return
copy_all_and_end spelling 'собака'
grep -qx 'checkSpelling=on' "$XDG_STATE_HOME/Pellavine/state" || fail "Check Spelling was not remembered"
rm -f "$XDG_STATE_HOME/Pellavine/state"

# Word suggestions: switched on from the Window menu (the window grows by
# the strip above the keys), a word begun on the on-screen keys, finished
# with Ctrl+1: the whole word and a space.
start_app "for word suggestions"
focus_app
plain_height=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^HEIGHT=//p')
open_menu alt+w
menu_key w
grown() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$HEIGHT" -gt "$plain_height" ]
}
wait_until 10 grown || fail "the window did not grow by the strip"
plain_menubar=$menubar
menubar=$((HEIGHT - 380)) # the keys keep their place from the bottom
for l in п и с; do letter "$l"; done
# Ctrl+1 takes the first word once the counts are in (a worker loads
# them); before that it does nothing.
word_taken() {
    xdotool key --clearmodifiers ctrl+1
    key Button23  # Copy All
    timeout 10 xclip -o -selection clipboard >"$out/clipboard.txt" && grep -qx 'пис.\{2,\} ' "$out/clipboard.txt"
}
import -window root "$out/suggestions.png"
wait_until 20 word_taken || fail "Ctrl+1 after п и с gave: $(od -An -c "$out/clipboard.txt" | head -n 3)"
# The form the words before ask for comes first: after "две", "книги".
if [ -f "$(dirname "$app")/../share/pellavine/ru.morph" ]; then
    for l in д в е; do letter "$l"; done
    key KeySpace
    for l in к н и г; do letter "$l"; done
    xdotool key --clearmodifiers ctrl+1
    agreeing_form_copied() {
        key Button23  # Copy All
        timeout 10 xclip -o -selection clipboard >"$out/clipboard.txt" && grep -qx 'пис.\{2,\} две книги ' "$out/clipboard.txt"
    }
    wait_until 10 agreeing_form_copied || fail "Ctrl+1 after две к н и г gave: $(head -c 200 "$out/clipboard.txt")"
fi
kill -TERM "$pid"
ended "SIGTERM with word suggestions"
keeper_ends_when_another_program_copies "word suggestions"
grep -qx 'wordSuggestions=on' "$XDG_STATE_HOME/Pellavine/state" || fail "Word Suggestions was not remembered"
rm -f "$XDG_STATE_HOME/Pellavine/state"
menubar=$plain_menubar

# The Language menu: stress marks placed on the whole text from the menu by
# its access keys, then Look Up for the word at the caret in its own window,
# closed with Escape.
printf 'Я пишу письмо, castle' >"$out/language.txt"
start_app "for the Language menu" "$out/language.txt"
focus_app
xdotool key --clearmodifiers ctrl+a
open_menu alt+l
menu_key p
# The stress dictionary loads on first use; the keys wait their turn.
xdotool key --clearmodifiers ctrl+End ctrl+l
lookup=$(timeout 20 xdotool search --sync --onlyvisible --name '^Look Up: castle$' | head -n 1)
[ -n "$lookup" ] || fail "Ctrl+L showed no Look Up window for castle"
import -window root "$out/language.png"
xdotool windowfocus --sync "$lookup" key Escape
wait_until 5 not xdotool search --onlyvisible --name '^Look Up: ' || fail "Escape did not close the Look Up window"
# No window manager hands the keys back here: the program takes them.
window_has_keys() {
    [ "$(xdotool getwindowfocus)" = "$wid" ]
}
wait_until 5 window_has_keys || fail "the main window did not get the keys back when Look Up closed"
focus_app
copy_all_and_end language 'Я пишу́ письмо́, castle'

# A 20 MB text without a single line break, as a pasted web page or an
# exported chat comes: it opens, its end and its start take keys at once,
# and Copy All gives all of it back.
yes 'слово word' | head -c 20000000 | tr '\n' ' ' >"$out/one-paragraph.txt"
start_app "for a 20 MB paragraph" "$out/one-paragraph.txt"
focus_app
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 50 "ok"
xdotool key --clearmodifiers ctrl+Home
xdotool type --delay 50 "A"
import -window root "$out/one-paragraph.png"
{ printf 'A'; cat "$out/one-paragraph.txt"; printf 'ok'; } >"$out/clipboard-expected.txt"
key Button23  # Copy All
wait_until 30 clipboard_holds || fail "Copy All did not give the 20 MB paragraph"
kill -TERM "$pid"
ended "SIGTERM with a 20 MB paragraph"
timeout 30 xclip -o -selection clipboard >"$out/clipboard.txt" || fail "nothing on the clipboard from the 20 MB paragraph"
{ printf 'A'; cat "$out/one-paragraph.txt"; printf 'ok'; } | cmp -s - "$out/clipboard.txt" ||
    fail "the 20 MB paragraph came back as $(wc -c <"$out/clipboard.txt") bytes, not the text with A and ok"
keeper_ends_when_another_program_copies "a 20 MB paragraph"

# A laptop at twice the scale: the window is scaled down to fit the screen
# and every key can still be clicked; Enter gives the line break.
QT_SCALE_FACTOR=2 start_app "at twice the scale"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -le 1280 ] || fail "at twice the scale the window is $WIDTH pixels wide on a 1280-pixel screen"
import -window root "$out/scale2.png"
scaled_key() {
    place=$(awk -v name="$1" '$1 == name { print $2, $3, $4, $5 }' "$out/keys.txt")
    set -- $place
    # The client area is WIDTH wide for 757 design pixels, the menu bar above it.
    xdotool mousemove --window "$wid" $(( ($1 + $3 / 2) * WIDTH / 757 )) \
        $(( HEIGHT - (380 - $2 - $4 / 2) * WIDTH / 757 )) click 1
}
scaled_key Button16  # а
scaled_key Button47  # Enter
printf 'а\r\n' >"$out/clipboard-expected.txt"
scaled_key Button23  # Copy All
wait_until 10 clipboard_holds || fail "Copy All at twice the scale"
kill -TERM "$pid"
ended "SIGTERM at twice the scale"
clipboard_is 'а\r\n' "Enter at twice the scale"
keeper_ends_when_another_program_copies "at twice the scale"

# Texts kept between runs, in a state folder of their own.
export XDG_STATE_HOME="$out/keeping"
restore_and_copy() {
    # File > Recent Texts > N, then Copy All, then SIGTERM once the
    # clipboard holds TEXT.
    focus_app
    open_menu alt+f
    menu_key r
    wait_until 10 more_windows_than 2 || fail "no Recent Texts menu"
    menu_key "$1"
    wait_until 10 only_the_window || fail "the menus stayed open: $(windows_named)"
    copy_all_then_term "$2"
    ended "SIGTERM after restoring"
}
# Typed on the on-screen keys, then SIGKILL: nothing of it is lost.
start_app "to keep a text"
for l in к о т; do letter "$l"; done
key KeySpace
wait_until 10 kept 'кот ' || fail "the typed text was not kept"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
start_app "after SIGKILL"
restore_and_copy 1 'кот '
clipboard_is 'кот ' "restoring the text kept before SIGKILL"
keeper_ends_when_another_program_copies "after restoring"
# Alt+F4 and SIGTERM right after the last key lose nothing either.
for ending in alt+F4 TERM; do
    start_app "to end with $ending"
    focus_app
    xdotool type --delay 30 "end-$ending"
    if [ "$ending" = TERM ]; then kill -TERM "$pid"; else xdotool key --clearmodifiers alt+F4; fi
    ended "$ending right after typing"
    start_app "after $ending"
    restore_and_copy 1 "end-$ending"
    clipboard_is "end-$ending" "restoring the text typed before $ending"
    keeper_ends_when_another_program_copies "after $ending"
done
# Two programs killed: both texts come back.
start_app "first of two"
first=$pid
focus_app
xdotool type --delay 30 "window-one"
# Kept before the second starts, so the second's text is the newer.
wait_until 10 kept window-one || fail "the first program's text was not kept"
start_app "second of two"
focus_app
xdotool type --delay 30 "window-two"
wait_until 10 kept window-two || fail "the second program's text was not kept"
kill -KILL "$first" "$pid"
wait "$first" "$pid" 2>/dev/null || true
start_app "after two were killed"
restore_and_copy 1 window-two
clipboard_is "window-two" "the second program's text"
start_app "after two were killed, again"
restore_and_copy 2 window-one
clipboard_is "window-one" "the first program's text"
keeper_ends_when_another_program_copies "after two programs"
# File > Open over typed text: the typed text stays in Recent Texts, and the
# file opened unchanged is not listed.
printf 'from a file\n' >"$out/opened.txt"
# The dialog opens in the run's folder, so the name alone finds the file: a
# whole path typed letter by letter can race the dialog's completer.
mkdir -p "$XDG_STATE_HOME/Pellavine"
printf 'lastFolder=%s\n' "$out" >>"$XDG_STATE_HOME/Pellavine/state"
start_app "to open over typed text"
focus_app
xdotool type --delay 30 "typed-then-opened"
xdotool key --clearmodifiers ctrl+o
dialog=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Open' | head -n 1)
[ -n "$dialog" ] || fail "no Open dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 30 "opened.txt"
xdotool key Return
wait_until 10 only_the_window || fail "the Open dialog stayed open: $(windows_named)"
wait_until 10 kept typed-then-opened || fail "the text typed before File > Open was not kept"
kill -TERM "$pid"
ended "SIGTERM after File > Open"
start_app "after File > Open"
restore_and_copy 1 typed-then-opened
clipboard_is "typed-then-opened" "the text typed before File > Open"
keeper_ends_when_another_program_copies "after File > Open"
# Keeping off: no file anywhere under the home folder holds the text.
home="$out/private-home"
mkdir -p "$home/.config/Pellavine"
printf '[General]\nkeepTexts=false\n' >"$home/.config/Pellavine/pellavine.ini"
(
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" XDG_DATA_HOME="$home/.local/share"
    start_app "with keeping off"
    focus_app
    xdotool type --delay 30 "zq-private-zq"
    kill -TERM "$pid"
    ended "SIGTERM with keeping off"
)
! grep -rlF "zq-private-zq" "$home" || fail "a file under the home folder holds the text though keeping is off"
export XDG_STATE_HOME="$out/state"

# Typing without clicking, with settings and switches of its own.
hands="$out/hands-free"
mkdir -p "$hands/config/Pellavine" "$hands/state/Pellavine"
printf '[General]\nhoverClickMs=300\nscanSwitches=2\n' >"$hands/config/Pellavine/pellavine.ini"
export XDG_CONFIG_HOME="$hands/config" XDG_STATE_HOME="$hands/state"
# Hover to Click: the pointer rests on each key of a word in turn, and each
# is typed once.
printf 'hoverClick=on\n' >"$XDG_STATE_HOME/Pellavine/state"
start_app "hovering"
focus_app
hover_letter() {
    name=$(awk -v letter="$1" '$6 == letter { print $1 }' "$out/keys.txt")
    set -- $(awk -v name="$name" '$1 == name { print $2, $3, $4, $5 }' "$out/keys.txt")
    xdotool mousemove --window "$wid" $(($1 + $3 / 2)) $((menubar + $2 + $4 / 2))
}
typed=""
for l in д о м; do
    hover_letter "$l"
    typed="$typed$l"
    wait_until 10 kept "$typed" || fail "resting on $l did not type it (the text is not $typed)"
done
sleep 1  # resting on, three times the hover time: no second м
copy_all_then_term 'дом'
ended "SIGTERM after hovering"
clipboard_is 'дом' "hovering over д, о, м"
keeper_ends_when_another_program_copies "after hovering"
# Scan Through Keys with two switches: Enter steps, Space picks. A key is
# reached as the rows read: Steps to its row, Pick, Steps along it, Pick.
. "$here/scanning.sh"
printf 'scanKeys=on\n' >"$XDG_STATE_HOME/Pellavine/state"
start_app "scanning"
focus_app
typed=""
for l in д а ж е; do
    scan_letter "$l"
    typed="$typed$l"
    wait_until 10 kept "$typed" || fail "scanning to $l did not type it (the text is not $typed)"
done
copy_all_then_term 'даже'
ended "SIGTERM after scanning"
clipboard_is 'даже' "scanning to д, а, ж, е with two switches"
keeper_ends_when_another_program_copies "after scanning"
# The left button as Pick: a click on the menu bar is the pointer's own (File
# opens, nothing is picked), a click on a key picks what is highlighted.
# Clear All's question is scanned No first and answered Yes by switches;
# Ctrl+Z brings the text back; Copy All from the row of commands under the keys.
printf '[General]\nscanSwitches=2\nscanPickMouse=left\n' >"$hands/config/Pellavine/pellavine.ini"
printf 'scanKeys=on\n' >"$XDG_STATE_HOME/Pellavine/state"
start_app "scanning with the left button as Pick"
focus_app
xdotool key Return  # the first row
before=$(windows_shown)
xdotool mousemove --window "$wid" 20 $((menubar / 2)) click 1
wait_until 10 more_windows_than "$before" || fail "a click on the menu bar opened no menu while scanning"
xdotool key Escape
wait_until 10 only_the_window || fail "the File menu did not close: $(windows_named)"
focus_app
xdotool key space Return space  # into the first row, along to 1, Pick
wait_until 10 kept '1' || fail "after a click on the menu bar, scanning to 1 did not type it"
scan_copy_all() {
    # The row of commands is the sixth; Copy All its third key.
    for i in 1 2 3 4 5 6; do xdotool key Return; done
    xdotool key space Return Return space
}
for i in 1 2 3 4 5; do xdotool key Return; done  # the bottom row
key KeySpace  # a click on a key: Pick, into the row (Clear All first)
xdotool key space  # Clear All
wait_until 10 more_windows_than 1 || fail "no Clear All question from the switches"
xdotool key space  # nothing highlighted yet: answers nothing
sleep 0.3
more_windows_than 1 || fail "a Pick with nothing highlighted answered the question"
xdotool key Return Return space  # No, Yes, Pick
wait_until 10 only_the_window || fail "the question scanned to Yes did not close: $(windows_named)"
focus_app
rm -f "$out/clipboard-expected.txt" && touch "$out/clipboard-expected.txt"
scan_copy_all
wait_until 10 clipboard_holds || fail "Copy All after Clear All by switches did not copy an empty text"
xdotool key --clearmodifiers ctrl+z
printf '1' >"$out/clipboard-expected.txt"
scan_copy_all
wait_until 10 clipboard_holds || fail "Ctrl+Z after Clear All by switches did not bring 1 back"
kill -TERM "$pid"
ended "SIGTERM after Clear All by switches"
export XDG_CONFIG_HOME="$out/config" XDG_STATE_HOME="$out/state"

# The About box is centred on the main window by both outer frames: this
# needs a window manager to put frames around them.
# Started once it runs its startup command: it names itself on the root
# window earlier, and a window mapped before it has finished starting may
# never be shown.
rm -f "$out/openbox-ready"
openbox --startup "touch '$out/openbox-ready'" >/dev/null 2>&1 &
wm=$!
wait_until 10 test -f "$out/openbox-ready" || fail "openbox did not start"
start_app "under openbox"
focus_app
open_menu alt+h
menu_key a
about=$(timeout 20 xdotool search --sync --onlyvisible --name '^About$' | head -n 1)
[ -n "$about" ] || fail "no About box"
framed() {
    xprop -id "$about" _NET_FRAME_EXTENTS | grep -q '='
}
wait_until 10 framed || fail "the About box got no frame"
# Twice the centre of a window's frame, from its client area and frame extents.
frame_centre() {
    eval "$(xwininfo -id "$1" | awk -F: '{ gsub(/ /, "", $2) } /Absolute upper-left X/ { print "x=" $2 }
        /Absolute upper-left Y/ { print "y=" $2 } /^ *Width/ { print "w=" $2 } /^ *Height/ { print "h=" $2 }')"
    set -- $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((2 * (x - $1) + w + $1 + $2)) $((2 * (y - $3) + h + $3 + $4))
}
set -- $(frame_centre "$wid") $(frame_centre "$about")
[ $(( ($1 - $3) * ($1 - $3) )) -le 4 ] && [ $(( ($2 - $4) * ($2 - $4) )) -le 4 ] ||
    fail "About box centre ($3, $4)/2 is not the main window's ($1, $2)/2"
import -window root "$out/about.png"
xdotool key Return
kill -TERM "$pid"
ended "SIGTERM under openbox"

# Look Up closed by Escape and by the window manager (Alt+F4): the keys go
# back to the main window at once, with no click and no focus_app: Ctrl+Shift+K
# switches the physical keyboard (Russian transliteration, remembered, to
# Latin and back) and Ctrl+O opens the Open dialog.
printf 'castle' >"$out/lookup-focus.txt"
mkdir -p "$XDG_STATE_HOME/Pellavine"
printf 'physicalKeyboard=transliteration\n' >"$XDG_STATE_HOME/Pellavine/state"
start_app "for Look Up under openbox" "$out/lookup-focus.txt"
focus_app
lookup_has_focus() {
    [ "$(xdotool getwindowfocus)" = "$lookup" ]
}
for close in Escape alt+F4; do
    xdotool key --clearmodifiers ctrl+Home ctrl+l
    lookup=$(timeout 20 xdotool search --sync --onlyvisible --name '^Look Up: castle$' | head -n 1)
    [ -n "$lookup" ] || fail "Ctrl+L showed no Look Up window under openbox"
    wait_until 10 lookup_has_focus || fail "the Look Up window did not take the keyboard"
    xdotool key --clearmodifiers "$close"
    wait_until 5 not xdotool search --onlyvisible --name '^Look Up: ' || fail "$close did not close the Look Up window"
    xdotool key --clearmodifiers ctrl+shift+k ctrl+End
    xdotool type --delay 60 " da"
    xdotool key --clearmodifiers ctrl+o
    open=$(timeout 10 xdotool search --sync --onlyvisible --name '^Open$' | head -n 1)
    [ -n "$open" ] || fail "Ctrl+O did nothing after $close closed Look Up"
    xdotool key --clearmodifiers Escape
    wait_until 5 not xdotool search --onlyvisible --name '^Open$' || fail "Escape did not close the Open dialog"
done
import -window root "$out/lookup-focus.png"
copy_all_then_term 'castle da да'
ended "SIGTERM after Look Up under openbox"
rm -f "$XDG_STATE_HOME/Pellavine/state"
kill "$wm" 2>/dev/null || true
echo "e2e: passed; screenshots in $out/e2e-window.png and $out/about.png"
