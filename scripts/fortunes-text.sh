#!/bin/sh
# Russian prose the word counts were not made from, for bench_typing: the
# sayings about life, love, friendship and work of Debian's fortunes-ru,
# without the "%" between them and the attribution lines.
#   scripts/fortunes-text.sh > /tmp/fortunes.txt
set -eu
dir=/usr/share/games/fortunes/ru
[ -r "$dir/life" ] || { echo "needs fortunes-ru (apt-get install fortunes-ru)" >&2; exit 1; }
cd "$dir"
LC_ALL=C.UTF-8 awk '{ sub(/^[ \t]+/, ""); sub(/[ \t\r]+$/, "") }
     $0 == "" || $0 == "%" || /^(--|—|- |\(c\))/ { next }
     { print }' life love friendship work
