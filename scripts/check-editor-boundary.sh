#!/bin/sh
# The text area is reached through its own interface (editor/textarea.h):
# only editor/ may use Qt's text classes. The editor's own tests may look
# inside, and the benchmarks' floor program is a bare QPlainTextEdit by
# definition. And editor/ itself stands on nothing of ours but common/:
# its quoted includes name only its own headers and common/'s. Prints the
# files that break either rule and fails.
set -eu
cd "$(dirname "$0")/.."
pattern='\bQ(PlainTextEdit|TextEdit|TextDocument|TextCursor|TextBlock|TextLayout|TextLine|TextFragment|TextFormat|TextCharFormat)\b|<QText|<QPlainText'
leaks=$(grep -rlE "$pattern" --include='*.h' --include='*.cpp' . \
    | grep -v -E '^\./(editor|build[^/]*)/' \
    | grep -v -E '^\./tests/editor/tst_(textarea|linebreaking|textview)\.cpp$|^\./bench/(floorwindow\.h|bench_textarea\.cpp)$' || true)
if [ -n "$leaks" ]; then
    echo "Qt's text classes used outside editor/; speak to the text area's interface instead:"
    echo "$leaks"
    exit 1
fi
ours=$( { ls editor common; ls common/text | sed 's|^|text/|'; } | grep -E '\.h$' | sort -u)
outside=""
for file in editor/*.h editor/*.cpp; do
    for header in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
        case "$header" in
        *_autogen*|*.moc) ;;
        *) echo "$ours" | grep -qxF "$header" || outside="$outside $file:$header" ;;
        esac
    done
done
if [ -n "$outside" ]; then
    echo "editor/ includes headers from outside editor/ and common/:"
    echo "$outside" | tr ' ' '\n'
    exit 1
fi
echo "editor boundary holds"
