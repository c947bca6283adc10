#!/bin/sh
# Takes the picture of the window the README shows (assets/screenshot.png)
# from the built program under Xvfb: Word Suggestions and Check Spelling on,
# a letter begun with a misspelt word in it, so the picture stays true.
#   scripts/make-screenshot.sh [build-folder] [output.png]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$src/build}")
output=$(readlink -m "${2:-$src/assets/screenshot.png}")
if [ -z "${PELLAVINE_SCREENSHOT_INNER:-}" ]; then
    export PELLAVINE_SCREENSHOT_INNER=1
    exec "$src/scripts/run-in-xvfb.sh" -s "-screen 0 1280x1024x24" "$0" "$build" "$output"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data"
# The index of word forms the tests made, when there is one: made here it takes a while.
if [ -d "$build/tests/home/cache/Pellavine" ]; then
    export XDG_CACHE_HOME="$build/tests/home/cache"
fi
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_STATE_HOME/Pellavine"
printf 'wordSuggestions=on\ncheckSpelling=on\n' >"$XDG_STATE_HOME/Pellavine/state"
printf 'Здравствуйте, Анна!\nСпасибо за письмо. Я пишу вам из Берлина, где сейчас очень\nхолодно. Надеюсь, у вас всё хорошо. Скоро мы встретимся и пагаворим о ' >"$home/letter.txt"
"$build/app/pellavine" "$home/letter.txt" &
pid=$!
wid=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Pellavine 3\.0$' | head -n 1)
[ -n "$wid" ] || { kill "$pid"; echo "no window"; exit 1; }
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+End
# The word begun, typed as the Russian keys would: "пут" for "путешествии".
xdotool key --clearmodifiers ctrl+shift+k
xdotool type --delay 80 "gen"
# Until the suggestions and the spelling marks are in.
for _ in $(seq 100); do
    import -window "$wid" "$output"
    [ "$(convert "$output" -fx '(r>0.7 && g<0.3 && b<0.3) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)" -gt 0 ] && break
    sleep 0.1
done
xdotool key --clearmodifiers ctrl+shift+k
import -window "$wid" "$output"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "screenshot: $output"
