#!/bin/sh
# Builds the suites with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them all; the first finding stops the suite that made it. The tree is
# the one the fuzz targets are built in (scripts/configure-sanitized.sh), so
# the libraries are compiled once for both checks. The word forms' index
# comes from CACHE-FOLDER when given (the main build's), so it is not made
# again under the sanitizers.
#   scripts/check-sanitizers.sh [build-folder [cache-folder]]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-sanitized}
cache=${2:-}

"$src/scripts/configure-sanitized.sh" "$build" "$cache"
# Only what the suites run: not the program, the keeper or the benchmarks.
cmake --build "$build" --target suites

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$src/tests/sanitizers.supp
ctest --test-dir "$build" --output-on-failure -j2
