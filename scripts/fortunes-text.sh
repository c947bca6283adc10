#!/bin/sh
# Russian prose the word counts were not made from, for bench_typing: the
# sayings about life, love, friendship and work of Debian's fortunes-ru,
# without the "%" between them and the attribution lines. With --check,
# the other themes the counts leave out (suggestions/sayings.cpp), to check
# on what was not tuned on.
#   scripts/fortunes-text.sh > /tmp/fortunes.txt
#   scripts/fortunes-text.sh --check > /tmp/fortunes-check.txt
set -eu
dir=/usr/share/games/fortunes/ru
[ -r "$dir/life" ] || { echo "needs fortunes-ru (apt-get install fortunes-ru)" >&2; exit 1; }
themes="life love friendship work"
[ "${1:-}" = --check ] && themes="truth time happy success wealth future war sympathy"
cd "$dir"
# shellcheck disable=SC2086
LC_ALL=C.UTF-8 awk '{ sub(/^[ \t]+/, ""); sub(/[ \t\r]+$/, "") }
     $0 == "" || $0 == "%" || /^(--|—|- |\(c\))/ { next }
     { print }' $themes
