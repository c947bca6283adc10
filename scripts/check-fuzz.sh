#!/bin/sh
# Builds the libFuzzer targets (in the tree the sanitizer check builds its
# suites in, scripts/configure-sanitized.sh) and runs each for a bounded
# time from its committed seed corpus, two at a time.
#   scripts/check-fuzz.sh [build-folder] [seconds-per-target]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-sanitized}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-2}

"$src/scripts/configure-sanitized.sh" "$build"
cmake --build "$build" --target fuzzers

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Font and bus libraries keep what they allocate until the process ends.
export LSAN_OPTIONS=suppressions=$src/tests/sanitizers.supp
# Settings and state of their own, should a target reach for them.
home="$build/fuzz-home"
export XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" QT_QPA_PLATFORM=offscreen
mkdir -p "$build/artifacts"

# The target's seed folders: the committed ones and those the build makes
# (seeds/TARGET).
seeds() {
    for folder in "$src/tests/fuzz/corpus/$1" "$build/tests/fuzz/seeds/$1"; do
        [ -d "$folder" ] && echo "$folder"
    done
}
# Runs one target for the seconds; its log is fuzz_TARGET.log.
fuzz() {
    work="$build/corpus/$1"
    mkdir -p "$work"
    # New inputs go to the work folder; the seeds stay as they are.
    # shellcheck disable=SC2046 # the seed folders, one word each
    "$build/tests/fuzz/fuzz_$1" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$1-" \
        "$work" $(seeds "$1") >"$build/fuzz_$1.log" 2>&1
}
# Waits for the running targets, then reports each; false if one failed.
report() {
    ok=0
    for entry in $running; do
        target=${entry%:*}
        if wait "${entry#*:}"; then
            grep -E '^(Done|stat::number_of_executed_units)' "$build/fuzz_$target.log" | sed "s/^/fuzz_$target: /"
        else
            tail -n 60 "$build/fuzz_$target.log"
            echo "fuzz_$target failed; the input is in $build/artifacts/"
            ok=1
        fi
    done
    running=""
    return $ok
}

targets=$(cat "$build/tests/fuzz/targets.txt")
for target in $targets; do
    [ -n "$(seeds "$target")" ] || { echo "fuzz_$target has no seeds (tests/fuzz/corpus/$target)"; exit 1; }
done
echo "== $(echo $targets | wc -w) targets for ${seconds}s each, $jobs at a time"
running=""
status=0
for target in $targets; do
    fuzz "$target" &
    running="$running $target:$!"
    [ "$(echo $running | wc -w)" -lt "$jobs" ] || report || status=1
done
report || status=1
exit $status
