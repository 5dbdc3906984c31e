#!/bin/sh
# Builds the fuzz targets with clang into build/fuzz and runs each one for
# FUZZ_TIME seconds (20 unless told) on its seeds, fuzz/seeds/<name>/ when
# there are any, and a corpus of its own, build/fuzz/corpus-<name>/, kept
# between runs. Fails when any target finds a crash, a hang, a leak or a
# broken check; the input that did it is left in build/fuzz/artifacts/.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
FUZZ_TIME=${FUZZ_TIME:-20}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The fuzz build configures the whole project: the card library needs SQLite's headers.
./scripts/deps.sh clang cmake ninja-build libncurses-dev libsqlite3-dev libeigen3-dev

# libFuzzer and the sanitizers come with clang's runtime, which Debian
# packages apart from clang, under a name of the clang version: ask the
# installed clang where it looks for libFuzzer, and install its runtime
# package only when the library is not there.
has_fuzzer() {
    arch=$(clang -print-target-triple)
    arch=${arch%%-*}
    # clang gives the bare name back when no folder of its holds the file.
    for lib in "libclang_rt.fuzzer-$arch.a" libclang_rt.fuzzer.a; do
        found=$(clang -print-file-name="$lib")
        [ "$found" != "$lib" ] && [ -f "$found" ] && return 0
    done
    return 1
}
if ! has_fuzzer; then
    major=$(clang -dumpversion | cut -d. -f1)
    # Debian 12 on: libclang-rt-N-dev; before, the runtime was in libclang-common-N-dev.
    runtime=libclang-rt-$major-dev
    apt-cache show "$runtime" >/dev/null 2>&1 || runtime=libclang-common-$major-dev
    ./scripts/deps.sh "$runtime"
    if ! has_fuzzer; then
        echo "fuzz: clang $major finds no libFuzzer (libclang_rt.fuzzer), even with $runtime installed" >&2
        exit 1
    fi
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"

out="$root/build/fuzz"
mkdir -p "$out/artifacts"
ran=0
failed=""
for target in "$out"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    short=${name#fuzz_}
    corpus="$out/corpus-$short"
    mkdir -p "$corpus"
    seeds=""
    [ -d "fuzz/seeds/$short" ] && seeds="$root/fuzz/seeds/$short"
    log="$out/$name.log"
    ran=$((ran + 1))
    # New inputs go to the first folder, so the committed seeds stay as they are.
    # shellcheck disable=SC2086
    if "$target" -max_total_time="$FUZZ_TIME" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$name-" "$corpus" $seeds >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "$name: ${runs:-?} runs in ${FUZZ_TIME} s, no finding; corpus $(ls "$corpus" | wc -l) inputs"
    else
        echo "$name: FINDING (log $log):"
        tail -n 60 "$log"
        failed="$failed $name"
    fi
done

if [ "$ran" -eq 0 ]; then
    echo "fuzz: no fuzz target was built" >&2
    exit 1
fi
if [ -n "$failed" ]; then
    echo "fuzz: findings in$failed" >&2
    exit 1
fi
echo "fuzz: all $ran targets ran ${FUZZ_TIME} s each without a finding"
