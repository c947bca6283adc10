#!/bin/sh
# The learned part of the government table: which cases and prepositions
# follow which verbs, short adjectives, predicatives and nouns in Dasher's
# Russian training text and fortunes-ru's sayings (but for the twelve
# themes the benchmarks keep apart), read through the morphology.
#   cmake --build build --target pellavine-learn-government
#   scripts/learn-government.sh build > morphology/government-learned.tsv
set -eu
build=${1:-build}
dasher=/usr/share/dasher/training_russian_RU.txt
fortunes=/usr/share/games/fortunes/ru
[ -r "$dasher" ] || { echo "needs dasher-data" >&2; exit 1; }
[ -r "$fortunes/life" ] || { echo "needs fortunes-ru" >&2; exit 1; }
kept="life love friendship work truth time happy success wealth future war sympathy"
texts="$dasher"
for f in "$fortunes"/*; do
    name=$(basename "$f")
    case "$name" in *.dat|*.u8) continue ;; esac
    case " $kept " in *" $name "*) continue ;; esac
    texts="$texts $f"
done
# shellcheck disable=SC2086
exec "$build/morphology/pellavine-learn-government" "$build/share/pellavine/ru.morph" $texts
