# Scanning with two switches from an end-to-end test, Enter as Step and
# Space as Pick (xdotool's key presses): sourced once `out` names the
# folder with keys.txt, the key table ("name left top width height
# letter"), and `fail` is defined.

# "row key" (from 0) where scanning reaches the key NAME: rows by their
# top, keys left to right, the arrows (half height) after the bottom
# row's keys, the panels left out.
scan_place() {
    sort -k3,3n -k2,2n "$out/keys.txt" | awk -v name="$1" '$1 ~ /^Panel/ { next }
        $5 < 30 { arrow[++arrows] = $1; next }
        $3 != top { top = $3; rows++; count[rows] = 0 }
        { key[rows, count[rows]++] = $1 }
        END {
            for (a = 1; a <= arrows; a++) key[rows, count[rows]++] = arrow[a]
            for (r = 1; r <= rows; r++) for (k = 0; k < count[r]; k++) if (key[r, k] == name) print r - 1, k
        }'
}
# The highlight brought onto the key NAME: Steps to its row, Pick, Steps along it.
scan_onto() {
    set -- $(scan_place "$1")
    [ -n "${1:-}" ] || fail "no place for $1 in the scanned rows"
    steps=$(($1 + 1))
    while [ "$steps" -gt 0 ]; do xdotool key Return; steps=$((steps - 1)); done
    xdotool key space
    along=$2
    while [ "$along" -gt 0 ]; do xdotool key Return; along=$((along - 1)); done
}
# The key NAME pressed by the switches: onto it, then Pick.
scan_key() {
    scan_onto "$1"
    xdotool key space
}
# The key that types LETTER pressed by the switches.
scan_letter() {
    name=$(awk -v letter="$1" '$6 == letter { print $1 }' "$out/keys.txt")
    [ -n "$name" ] || fail "no key for $1"
    scan_key "$name"
}
