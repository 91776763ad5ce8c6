#!/usr/bin/env bash
# The calls Quillmarsh.exe itself makes per tick at rest on the live System
# overview, under Wine's relay trace (WINEDEBUG=+relay,+tid): the program runs
# SECONDS (25 unless told) in a private prefix with the stand-ins and on a private
# Xvfb, and tick_calls.py counts the calls whose return address lies in the
# executable's image, paint by paint, and prints the median paint's calls.
#
#   benchmarks/bare_window/tick_calls.sh [--exe PATH] [--keep-log FILE] [SECONDS]
#
# Needs the windows build (cmake --build --preset windows). The prefix is
# build/bench-wine-prefix-relay, made by tools/wine/prepare-prefix.sh.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
exe=$ROOT/build/windows/bin/Quillmarsh.exe
keep=
seconds=25
while [ $# -gt 0 ]; do
    case $1 in
    --exe) exe=$2; shift 2 ;;
    --keep-log) keep=$2; shift 2 ;;
    *) seconds=$1; shift ;;
    esac
done
[ -f "$exe" ] || { echo "error: $exe is missing; run cmake --build --preset windows" >&2; exit 1; }

QUILLMARSH_WINEPREFIX=$ROOT/build/bench-wine-prefix-relay
export QUILLMARSH_WINEPREFIX
source "$ROOT/tools/wine/env.sh"
log=$(mktemp)
cleanup() {
    stop_private_xvfb
    if [ -n "$keep" ]; then mv "$log" "$keep"; else rm -f "$log"; fi
}
QUILLMARSH_XVFB_PID=
start_private_xvfb 1920x1200x24
trap cleanup EXIT
"$ROOT/tools/wine/prepare-prefix.sh"
end_wine_session
WINEDEBUG=+relay,+tid timeout "$seconds" wine "$exe" 2>"$log" </dev/null || true
python3 "$ROOT/benchmarks/bare_window/tick_calls.py" "$log"
