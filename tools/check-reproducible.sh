#!/usr/bin/env bash
# Builds the Windows programs a second time, from a copy of this working tree in
# another folder, with the compiler's clock 400 days back (SOURCE_DATE_EPOCH), as
# another user name, home and umask, and compares them byte for byte with those
# of an existing build of the windows preset. A difference names the file and its
# first differing offset, keeps the second build for a look and fails.
#
#   tools/check-reproducible.sh [BUILD_DIR]     BUILD_DIR: build/windows unless given
set -euo pipefail
cd "$(dirname "$0")/.."
first=$(realpath "${1:-build/windows}")

# What a release or a Wine prefix takes from the build: the program, its icon,
# framestats and the stand-ins.
targets=(Quillmarsh framestats standin_powershell standin_powrprof test_browser)
outputs=(bin/Quillmarsh.exe resources/Quillmarsh.ico bin/framestats.exe bin/standins/powershell.exe
    bin/standins/powrprof.dll bin/standins/test_browser.exe)

for output in "${outputs[@]}"; do
    if [ ! -f "$first/$output" ]; then
        echo "reproducible: $first/$output is missing; build the windows preset first" >&2
        exit 1
    fi
done

# A folder of its own beside the first build, emptied each time: the copy's
# path differs from the tree's in every part but the start.
work=$(dirname "$first")/reproducible
rm -rf "$work"
mkdir -p "$work/source" "$work/home"

bash tools/copy-tree.sh "$work/source"

epoch=$((${SOURCE_DATE_EPOCH:-$(date +%s)} - 400 * 86400))
started=$(date +%s)
if ! (
    cd "$work/source"
    umask 077
    export SOURCE_DATE_EPOCH=$epoch USER=quillmarsh-second LOGNAME=quillmarsh-second HOME=$work/home TZ=XYZ-14
    cmake --preset windows >"$work/build.log" 2>&1 &&
        cmake --build --preset windows -j "$(nproc)" --target "${targets[@]}" >>"$work/build.log" 2>&1
); then
    echo "reproducible: the second build in $work/source failed; see $work/build.log:" >&2
    tail -n 20 "$work/build.log" >&2
    exit 1
fi
second=$work/source/build/windows
echo "reproducible: second build in $work/source ($(($(date +%s) - started)) s)"

# The offsets of two fields of a PE file's header: "CHECKSUM STAMP" (the checksum
# differs when any other byte does; the link's time stamp), or nothing for a file
# of another kind.
pe_fields() {
    [ "$(head -c 2 "$1")" = MZ ] || return 0
    local header
    header=$(od -A n -t u4 -j 60 -N 4 "$1" | tr -d ' ')
    [ "$(od -A n -t x1 -j "$header" -N 4 "$1" | tr -d ' ')" = 50450000 ] || return 0
    echo "$((header + 88)) $((header + 8))"
}

# Prints "FIRST OUTSIDE COUNT" for two files that differ: the offset of the first
# byte that differs and of the first outside the PE checksum (which any other
# difference changes), counted from 0 ("none" where no byte does), and how many
# bytes differ over the shorter length.
first_difference() {
    local checksum
    read -r checksum _ < <(pe_fields "$1"; echo)
    cmp -l "$1" "$2" 2>/dev/null | awk -v checksum="${checksum:--9}" '
        first == "" { first = $1 - 1 }
        outside == "" && ($1 - 1 < checksum || $1 - 1 >= checksum + 4) { outside = $1 - 1 }
        END { print (first == "" ? "none" : first), (outside == "" ? "none" : outside), NR }'
}

# "OFFSET (0xHEX)", naming the PE header field of FILE that holds OFFSET when it is
# one of those two.
describe_offset() {
    local checksum stamp name=
    read -r checksum stamp < <(pe_fields "$1"; echo)
    if [ -n "${checksum:-}" ] && [ "$2" -ge "$checksum" ] && [ "$2" -lt $((checksum + 4)) ]; then
        name=", in the PE header's checksum"
    elif [ -n "${stamp:-}" ] && [ "$2" -ge "$stamp" ] && [ "$2" -lt $((stamp + 4)) ]; then
        name=", in the PE header's time stamp"
    fi
    printf '%d (0x%x%s)' "$2" "$2" "$name"
}

differ=0
for output in "${outputs[@]}"; do
    if cmp -s "$first/$output" "$second/$output"; then
        echo "  same     $(sha256sum "$first/$output" | cut -d' ' -f1)  $output"
        continue
    fi
    differ=1
    read -r offset outside count < <(first_difference "$first/$output" "$second/$output")
    size1=$(stat -c %s "$first/$output")
    size2=$(stat -c %s "$second/$output")
    shorter=$((size1 < size2 ? size1 : size2))
    if [ "$offset" = none ]; then
        where="alike up to offset $shorter, where the shorter ends"
    else
        where="first at offset $(describe_offset "$first/$output" "$offset")"
        if [ "$outside" != "$offset" ] && [ "$outside" != none ]; then
            where+=", then at $(describe_offset "$first/$output" "$outside")"
        fi
    fi
    printf '  DIFFERS  %s: %s; %d of %d bytes differ' "$output" "$where" "$count" "$shorter"
    [ "$size1" = "$size2" ] && echo || echo "; sizes $size1 and $size2"
done

if [ $differ != 0 ]; then
    echo "reproducible: two builds of the same tree differ (a time stamp, a path or a random value in an output?" \
        "Or was $first built before the tree last changed?)" >&2
    echo "reproducible: the first build is $first, the second $second (kept)" >&2
    exit 1
fi
rm -rf "$work"
