#!/bin/sh
# The toolkit-free libraries stand on QtCore (QtNetwork where a service is
# called) and on each other, never on the window: their own sources (all
# but a feature's window side in <feature>/part/) include no header of a
# part/ folder, nothing of app/ (the window and its host), and no header of
# QtGui or QtWidgets, and their CMakeLists.txt links none of them. And
# grammar/ stands apart from translate/. Includes are by bare name, so a
# header is known by its name. Prints the files that break a rule and fails.
#
# Usage: check-library-boundary.sh [QT_HEADERS] (Qt's include folder; by
# default as qtpaths6 tells it).
set -eu
cd "$(dirname "$0")/.."
qt=${1:-$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)}
if [ ! -d "$qt/QtGui" ] || [ ! -d "$qt/QtWidgets" ]; then
    echo "no QtGui and QtWidgets headers in $qt"
    exit 1
fi
libraries="common keyboard files phrases network settings shell spelling suggestions morphology grammar wordforms lookup stress speech access keeping translate typeinto"

# Each library's own sources: everything under its folder but part/.
own() {
    find "$1" \( -path "$1/part" -prune \) -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort
}
quoted() {
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}
angled() {
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$1"
}

window=$( { find app -name '*.h'; find . -path ./build -prune -o -path '*/part/*.h' -print; } | sed 's|.*/||' | sort -u)
gui=$(ls "$qt/QtGui" "$qt/QtWidgets" | grep -v -E '^(.*:|)$' | sort -u)
translation=$(ls translate | grep -E '\.h$' | sort -u)

broken=""
for library in $libraries; do
    for file in $(own "$library"); do
        for header in $(quoted "$file"); do
            name=${header##*/}
            case "$header" in
            *_autogen*|*.moc) continue ;;
            app/*|*/part/*|part/*) broken="$broken $file:$header(window)"; continue ;;
            esac
            if echo "$window" | grep -qxF "$name"; then
                broken="$broken $file:$header(window)"
            elif [ "$library" = grammar ] && echo "$translation" | grep -qxF "$name"; then
                broken="$broken $file:$header(translate/)"
            fi
        done
        for header in $(angled "$file"); do
            case "$header" in
            QtGui/*|QtWidgets/*) broken="$broken $file:<$header>" ;;
            */*) ;;
            *) if echo "$gui" | grep -qxF "$header"; then broken="$broken $file:<$header>"; fi ;;
            esac
        done
    done
    links=$(grep -o -E 'Qt6::(Gui|Widgets)|pellavine_(host|app|[a-z]+_part)\b' "$library/CMakeLists.txt" || true)
    if [ "$library" = grammar ]; then
        links="$links $(grep -o -E 'pellavine_translate\b' grammar/CMakeLists.txt || true)"
    fi
    for link in $links; do
        broken="$broken $library/CMakeLists.txt:$link"
    done
done
if [ -n "$broken" ]; then
    echo "a toolkit-free library reaches the window, the toolkit, or (grammar/) translation:"
    echo "$broken" | tr ' ' '\n' | sed '/^$/d'
    exit 1
fi
echo "library boundary holds"
