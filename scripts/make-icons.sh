#!/bin/sh
# Renders the program's icon in every size, the Windows .ico and the About
# box picture from the one drawing, assets/pellavine.svg. The results are
# committed; run this again after changing the drawing (needs imagemagick).
set -eu
cd "$(dirname "$0")/../assets"

sizes="16 24 32 48 64 72 96 128"
mkdir -p icons
for n in $sizes; do
    convert -background none MSVG:pellavine.svg -resize "${n}x${n}" -strip "PNG32:icons/pellavine-$n.png"
done
# shellcheck disable=SC2046
convert $(for n in $sizes; do echo "icons/pellavine-$n.png"; done) pellavine.ico
cp icons/pellavine-128.png about.png
