#!/bin/sh
# Builds every target but the fuzzers with GCC and -Wconversion
# -Wsign-conversion, each warning an error (the conversion preset, in
# build/conversion). The fuzzers get the same warnings in their clang build,
# scripts/fuzz.sh. A finding is mended with the named helpers of
# numbers/values.hpp or an explicit cast that says the value fits.
set -e
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/deps.sh g++ cmake ninja-build libncurses-dev libsqlite3-dev libeigen3-dev libgtest-dev libbenchmark-dev python3
cmake --preset conversion >/dev/null
cmake --build --preset conversion -j "$JOBS"
echo "conversion: every target builds with -Wconversion -Wsign-conversion"
