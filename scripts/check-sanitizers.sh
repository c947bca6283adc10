#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole test suite; the first finding stops the test that made it.
#   scripts/check-sanitizers.sh [build-folder]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-asan}

# Unoptimised with line tables only: it builds in about two thirds of the
# time, and a finding still names the file and line.
cmake -S "$src" -B "$build" -G Ninja -DPELLAVINE_SANITIZE=ON -DPELLAVINE_BENCHMARKS=OFF \
    -DPELLAVINE_RELEASE_CHECKS=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$src/tests/sanitizers.supp
ctest --test-dir "$build" --output-on-failure
