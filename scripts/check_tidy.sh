#!/bin/sh
# clang-tidy with the checks of .clang-tidy over every source file of src/
# and the headers they include, JOBS files at once, through the compile
# database of the conversion preset (configured here, nothing built). Fails
# on any finding and shows it.
set -e
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/deps.sh clang-tidy g++ cmake ninja-build libncurses-dev libsqlite3-dev libeigen3-dev libgtest-dev libbenchmark-dev python3
cmake --preset conversion >/dev/null

# Each file's findings in one piece; the count of warnings clang-tidy
# suppressed in system headers is left out.
count=$(find src -name '*.cpp' | wc -l)
if find src -name '*.cpp' | sort | xargs -P "$JOBS" -n 1 sh -c '
    out=$(clang-tidy -p build/conversion --quiet "$1" 2>&1) && exit 0
    printf "%s\n" "$out" | grep -v "warnings\{0,1\} generated\.$"
    exit 1' clang-tidy; then
    echo "clang-tidy: the $count source files of src/ are clean"
else
    echo "clang-tidy: findings above (the checks are in .clang-tidy)" >&2
    exit 1
fi
