#!/bin/sh
# Configures the one tree the sanitizer and fuzzing checks share: clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in every object, libFuzzer's
# coverage too, the fuzz targets beside the suites. Each check builds only
# what it runs, so whichever runs second compiles just its own targets.
# -O1 with line tables only: it builds in about the time the unoptimised
# build took, the suites and fuzzers run about three times faster than
# unoptimised, and a finding still names the file and line. The word forms' index comes from CACHE-FOLDER when
# given (the main build's), so it is not made again under the sanitizers.
#   scripts/configure-sanitized.sh build-folder [cache-folder]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=$1
cache=${2:-}

compiler=${SANITIZE_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
[ -n "$compiler" ] || { echo "the sanitizer and fuzzing builds need clang++ (scripts/install-deps.sh installs it)"; exit 1; }
CXX=$compiler cmake -S "$src" -B "$build" -G Ninja -DPELLAVINE_SANITIZE=ON -DPELLAVINE_BENCHMARKS=OFF \
    -DPELLAVINE_RELEASE_CHECKS=OFF -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    ${cache:+-DPELLAVINE_TEST_CACHE="$cache"} >/dev/null
