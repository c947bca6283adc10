#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a bounded time
# from its committed seed corpus.
#   scripts/check-fuzz.sh [build-folder] [seconds-per-target]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-fuzz}
seconds=${2:-60}

compiler=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
[ -n "$compiler" ] || { echo "fuzzing needs clang++"; exit 1; }
CXX=$compiler cmake -S "$src" -B "$build" -G Ninja -DPELLAVINE_FUZZ=ON >/dev/null
cmake --build "$build"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Font and bus libraries keep what they allocate until the process ends.
export LSAN_OPTIONS=suppressions=$src/tests/sanitizers.supp
for target in textfile extraction queryvalue weblink wordscanner editing grammar formindex morphology; do
    work="$build/corpus/$target"
    mkdir -p "$work" "$build/artifacts"
    echo "== fuzz_$target for ${seconds}s"
    log="$build/fuzz_$target.log"
    # New inputs go to the work folder; the committed seeds stay as they
    # are, and so do those the build makes (seeds/TARGET).
    seeds=""
    for folder in "$src/tests/fuzz/corpus/$target" "$build/tests/fuzz/seeds/$target"; do
        [ -d "$folder" ] && seeds="$seeds $folder"
    done
    # shellcheck disable=SC2086 # the seed folders, one word each
    if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" \
        "$work" $seeds >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz_$target failed; the input is in $build/artifacts/"
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$log"
done
