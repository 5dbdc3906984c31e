#!/bin/sh
# Every tracked C++ file as .clang-format has it: clang-format --dry-run
# -Werror over each one. Names the files that differ and fails; with -v it
# shows how each differs too. `clang-format -i FILE` mends a file,
# `git clang-format` the lines a change touches.
set -e
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/deps.sh clang-format git
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check_format: not a git checkout; it checks the files git tracks" >&2
    exit 1
fi

checked=$(git ls-files -- '*.cpp' '*.hpp' '*.h' '*.cc' | wc -l)
differ=$(git ls-files -z -- '*.cpp' '*.hpp' '*.h' '*.cc' | xargs -0 -r -P "$JOBS" -n 8 sh -c '
    for file; do clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"; done' check_format | sort)

if [ -n "$differ" ]; then
    if [ "${1:-}" = "-v" ]; then
        for file in $differ; do clang-format "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" - || true; done
    fi
    echo "check_format: these files differ from .clang-format (clang-format -i FILE mends one; -v shows how):" >&2
    for file in $differ; do echo "  $file" >&2; done
    exit 1
fi
echo "check_format: the $checked tracked C++ files are formatted"
