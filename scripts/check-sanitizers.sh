#!/bin/sh
# Builds the suites with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them all; the first finding stops the suite that made it. The word
# forms' index comes from CACHE-FOLDER when given (the main build's), so it
# is not made again unoptimised.
#   scripts/check-sanitizers.sh [build-folder [cache-folder]]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-asan}
cache=${2:-}

# Unoptimised with line tables only: it builds in about two thirds of the
# time, and a finding still names the file and line.
cmake -S "$src" -B "$build" -G Ninja -DPELLAVINE_SANITIZE=ON -DPELLAVINE_BENCHMARKS=OFF \
    -DPELLAVINE_RELEASE_CHECKS=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    ${cache:+-DPELLAVINE_TEST_CACHE="$cache"} >/dev/null
# Only what the suites run: not the program, the keeper or the benchmarks.
cmake --build "$build" --target suites

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$src/tests/sanitizers.supp
ctest --test-dir "$build" --output-on-failure -j2
