#!/usr/bin/env bash
# Holds every C++ file of src, tests, tools and benchmarks to .clang-format
# (test data and the build folders are not ours to format). Names each file
# that differs and fails.
#
#   tools/check-format.sh          check
#   tools/check-format.sh --fix    reformat the files that differ, in place
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -d '' files < <(find src tests tools benchmarks -path tests/data -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

# One clang-format per batch of files, side by side; each prints the files that differ.
mapfile -t differing < <(printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" sh -c '
    for file; do clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || echo "$file"; done' check-format | sort)

if [ "${1:-}" = --fix ] && [ ${#differing[@]} -gt 0 ]; then
    clang-format -i "${differing[@]}"
    printf 'format: reformatted %s\n' "${differing[@]}"
    exit 0
fi
if [ ${#differing[@]} -gt 0 ]; then
    echo "format: these files differ from .clang-format ($(clang-format --version | grep -o 'version [0-9.]*')):" >&2
    printf '  %s\n' "${differing[@]}" >&2
    echo "format: the first differences:" >&2
    clang-format --dry-run "${differing[0]}" 2>&1 | head -n 12 >&2
    echo "format: 'bash tools/check-format.sh --fix' reformats them" >&2
    exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
