#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's sources, side
# by side: the portable code and os/sim with the native build's compile commands,
# os/win32 and the Windows entry point with the Windows build's (clang reads them
# for the MinGW target, with MinGW's headers). Configures both builds for their
# compile commands. Names every finding as FILE:LINE and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset native >/dev/null
cmake --preset windows >/dev/null

# The sources of one build's compile commands whose paths match a pattern.
sources() {
    python3 - "$1" "$2" <<'EOF'
import json, re, sys
for entry in json.load(open(sys.argv[1])):
    if re.search(sys.argv[2], entry["file"]):
        print(entry["file"])
EOF
}

# MinGW's C++ headers, then clang's own (intrinsics), then MinGW's C and Windows
# headers: what the MinGW compiler itself searches, less its compiler headers.
mingw_args=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc)
mingw_search=$(x86_64-w64-mingw32-g++-posix -xc++ -E -v /dev/null 2>&1 |
    sed -n '/#include <...> search starts here:/,/End of search list./p' | sed '1d;$d' | xargs realpath)
for folder in $(grep '/include/c++' <<<"$mingw_search"); do
    mingw_args+=("--extra-arg=-isystem$folder")
done
mingw_args+=("--extra-arg=-isystem$(clang -print-resource-dir)/include")
for folder in $(grep -v '/lib/gcc/' <<<"$mingw_search"); do
    mingw_args+=("--extra-arg=-isystem$folder")
done

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One clang-tidy per file; each writes its own log, named after the file.
run_tidy() {
    local build=$1
    shift
    xargs -P "$(nproc)" -I{} sh -c 'build=$1 logs=$2 file=$3
        shift 3
        clang-tidy -p "$build" --quiet "$@" "$file" >"$logs/$(echo "$file" | tr / _).log" 2>&1 ||
            echo "$file" >>"$logs/failed"' run-tidy "$build" "$logs" {} "$@"
}
native=$(sources build/native/compile_commands.json '/src/')
windows=$(sources build/windows/compile_commands.json '/src/(os/win32/|app/main_windows\.cpp$)')
run_tidy build/native <<<"$native"
run_tidy build/windows "${mingw_args[@]}" <<<"$windows"
count=$(($(wc -l <<<"$native") + $(wc -l <<<"$windows")))

# A finding in a header is reported once for every file that includes it.
root="$(pwd)/"
findings=$(cat "$logs"/*.log | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): .*\]$' | sed "s#^$root##" |
    sort -t: -k1,1 -k2,2n -u || true)
failed=0
if [ -n "$findings" ]; then
    while IFS=: read -r file line rest; do
        echo "$file:$line:$rest"
        echo "    $(sed -n "${line}p" "$file" | sed 's/^ *//')"
    done <<<"$findings" >&2
    echo "tidy: $(wc -l <<<"$findings") finding(s) in $count files; see .clang-tidy" >&2
    failed=1
fi
# clang-tidy failed without a finding: it could not read the file.
for file in $(cat "$logs/failed" 2>/dev/null); do
    log="$logs/$(echo "$file" | tr / _).log"
    if ! grep -qE '^/.*:[0-9]+:[0-9]+: (warning|error): .*\]$' "$log"; then
        echo "tidy: clang-tidy failed on ${file#"$root"}:" >&2
        tail -n 20 "$log" >&2
        failed=1
    fi
done
[ $failed = 0 ] && echo "tidy: $count files, no findings"
exit $failed
